/*
 * Text and file-system helpers for paths that use "/" and keep folders ending in "/". The text
 * helpers only split and join strings. ForceFolders and DeleteFolderFiles act on the disk through
 * Qt. OpenWithShell starts the desktop opener as a child process and reports its failure later
 * through the event loop.
 */
#include "app/paths.h"
#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <filesystem>

QString GetProgramFolder() {
    std::error_code error;
    // On Linux /proc/self/exe links to the running executable; an error gives an empty path and so
    // an empty folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const QString path = error ? QString() : QString::fromStdString(exe.string());
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char(':')));
    // Keeps the text through the last separator, so "/usr/bin/prog" gives "/usr/bin/".
    return cut < 0 ? QString() : path.left(cut + 1);
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString ExtractNamePart(const QString& path) {
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char(':')));
    return cut < 0 ? QString() : path.mid(cut + 1);
}

QString GetExtension(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString EnsureExtension(const QString& name, const QString& extension) {
    if (!GetExtension(name).isEmpty())
        return name;
    return name + QLatin1Char('.') + extension;
}

QString CollapseBackslashes(const QString& path) {
    QString result = path;
    result.replace(QStringLiteral("//"), QStringLiteral("/"));
    return result;
}

bool FolderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool ForceFolders(const QString& path) {
    if (FolderExists(path))
        return true;
    QStringList missing;
    QString current = path;
    // Walks up one parent at a time and collects the missing folders, outermost first. For
    // "/a/b/c/" with only "/a/" present, missing becomes "/a/b/" then "/a/b/c/", and the walk
    // stops at "/a/".
    while (!current.isEmpty() && !FolderExists(current)) {
        missing.prepend(current);
        if (current.endsWith(QLatin1Char('/')))
            current.chop(1);
        const int cut = current.lastIndexOf(QLatin1Char('/'));
        // The root "/" is the last parent of an absolute path.
        current = cut < 0 ? QString() : current.left(cut + 1);
    }
    // For a relative path such as "x/y" with "x" missing, the walk reaches an empty text, so the
    // call ends here and nothing is created.
    if (!FolderExists(current))
        return false;
    // Parents are made before their children, in the collected order; a failed mkdir stops the
    // loop and leaves the deeper folders missing.
    for (const QString& folder : missing) {
        if (FolderExists(folder))
            continue;
        if (!QDir().mkdir(folder))
            return false;
    }
    return true;
}

bool DeleteFolderFiles(const QString& folder, QStringList* failures) {
    QDir dir(folder);
    if (!dir.exists())
        return true;
    // System also lists special files and broken links; the isFile check below keeps only regular
    // files and links to them.
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile())
            continue;
        QFile file(entry.absoluteFilePath());
        if (!file.remove() && failures)
            failures->append(entry.absoluteFilePath() + QStringLiteral(": ") + file.errorString());
    }
    return true;
}

QString ProposedFileName(const QString& text) {
    QString name = text;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // For example, "a/b" becomes "a-b"; an empty text stays empty.
    name.replace(QChar(0), QLatin1Char('-'));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Album");
    return name;
}

bool OpenWithShell(const QString& document, std::function<void()> failed) {
    // The opener is run and watched rather than handed over: it answers only with its
    // exit status whether anything could show the document.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // A local path is made absolute and turned into a file URL; text that already contains "://"
    // is passed on unchanged.
    const QString target = document.contains(QStringLiteral("://"))
                               ? document
                               : QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()).toString();
    // Parented to the application so that it outlives this call; it deletes itself once it has
    // finished or failed to start.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if ((status != QProcess::NormalExit || code != 0) && failed)
                             failed();
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash also ends in finished
        if (failed)
            failed();
        process->deleteLater();
    });
    process->start();
    // True means only that the opener was started; its outcome arrives later through failed.
    return true;
}
