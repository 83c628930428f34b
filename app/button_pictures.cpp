#include "app/button_pictures.h"

#include "render/qt_regular_file.h"

#include <QGuiApplication>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace zeltra {

namespace {

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

} // namespace

std::string ButtonPictureFolder(const std::string& exeFolder) {
    const fs::path folder(exeFolder);
    for (const fs::path& candidate : {folder / "icons", folder / "resources" / "icons",
                                      folder.parent_path() / "resources" / "icons"}) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec))
            return candidate.lexically_normal().string() + "/";
    }
    return {};
}

std::string ButtonPictureFolder() {
    return ButtonPictureFolder(ExecutableFolder());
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
