/*
 * Works out the folder that holds the record files and the path of the installed guide, both from
 * the program's own folder. The program's folder is used when it is writable and GBK can spell its
 * name. Otherwise the zhidu folder in the XDG data home is used, created when needed, and as a
 * last resort the program's folder again. Results are given as GBK text.
 */
#include "platform/run_directory.h"

#include "platform/gbk_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

namespace zhidu {
namespace {

QString ProgramFolder() {
    // Before a Qt application exists, the program's file is read from /proc instead.
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// A folder the record files can live in: writable, and with a name that GBK can spell.
bool Usable(const QString& folder) {
    // Needs write and search rights, so files can be made inside the folder.
    return !folder.isEmpty() && access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0 &&
           GbkToQString(QStringToGbk(folder)) == folder;
}

QString DataFolderName() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/zhidu");
}

QString DataFolder() {
    const QString folder = DataFolderName();
    // A failure to create the folder is not reported here; Usable then rejects the folder.
    if (!folder.isEmpty()) QDir().mkpath(folder);
    return folder;
}

QString RunFolder() {
    const QString program = ProgramFolder();
    if (Usable(program)) return program;
    const QString data = DataFolder();
    // When neither folder is usable, the program's folder is returned anyway.
    return Usable(data) ? data : program;
}

QString UserGuideFile() {
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/doc/zhidu/docs/使用说明.md"));
}

} // namespace

GbkText UserGuidePath() {
    return QStringToGbk(UserGuideFile());
}

GbkText UserGuideAddress() {
    return QStringToGbk(QUrl::fromLocalFile(UserGuideFile()).toString());
}

GbkText QueryRunDirectory() {
    QString folder = RunFolder();
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1); // the root folder gives the empty text
    return QStringToGbk(folder);
}

bool IsDataFolder(std::string_view folder) {
    const QString data = DataFolderName();
    // cleanPath on both sides makes "…/zhidu/" equal "…/zhidu".
    return !data.isEmpty() && QDir::cleanPath(GbkToQString(folder)) == QDir::cleanPath(data);
}

void EnterRunDirectory() {
    const GbkText folder = QueryRunDirectory();
    // The empty text stands for the root folder.
    if (chdir(folder.empty() ? "/" : GbkToLocalPath(folder).c_str()) != 0) {
        // The current directory stays as it was; relative names then resolve there.
    }
}

} // namespace zhidu
