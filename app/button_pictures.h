#pragma once
// The pictures of the picture buttons and the program icon, shipped as PNG files in an "icons"
// folder with the other shipped files. Names are the file names without ".png": "cmdOpen",
// "imgIcons0" ... "imgIcons5", "zeltrix" (32 x 32) and "zeltrix16".

#include <QIcon>
#include <QPixmap>

#include <string>

namespace zeltra {

// The first "icons" folder of ShippedFoldersBeside(exeFolder) that exists, ending in "/"; empty
// when none does.
std::string ButtonPictureFolder(const std::string& exeFolder);
// The same for the running executable.
std::string ButtonPictureFolder();

// The picture `name`; a null pixmap when it is missing or unreadable, or when no GUI
// application exists yet to hold a pixmap. UI thread only.
QPixmap ButtonPicture(const std::string& name);

// The program icon in both its sizes, for the window and the tray; empty when missing.
QIcon ProgramIcon();

} // namespace zeltra
