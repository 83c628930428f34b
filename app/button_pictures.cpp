/*
 * Finds the icons folder among the shipped ones and loads PNG pictures from it for the buttons and
 * the program icon. Each request searches for the folder again, as nothing is kept between calls,
 * and a failed search passes on as an empty folder name that becomes a null pixmap.
 */
#include "app/button_pictures.h"

#include "base/shipped_folders.h"
#include "render/qt_regular_file.h"

#include <QGuiApplication>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace zeltra {

std::string ButtonPictureFolder(const std::string& exeFolder) {
    for (const fs::path& shipped : ShippedFoldersBeside(exeFolder)) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        if (const fs::path candidate = shipped / "icons"; fs::is_directory(candidate, ec))
            return candidate.lexically_normal().string() + "/";
    }
    return {};
}

std::string ButtonPictureFolder() {
    return ButtonPictureFolder(ExecutableFolder().string());
}

QPixmap ButtonPicture(const std::string& name) {
    // A pixmap without a GUI application aborts the program.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const std::string folder = ButtonPictureFolder();
    if (folder.empty() || name.empty())
        return {};
    return QPixmap::fromImage(ReadImageFile(folder + name + ".png", "PNG"));
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const char* name : {"zeltrix16", "zeltrix"}) {
        const QPixmap picture = ButtonPicture(name);
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}

} // namespace zeltra
