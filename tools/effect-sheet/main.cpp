// effect-sheet [folder]: renders contact sheets of the frame effects as PNG files into
// the folder (the current one by default), so that people can look at every effect
// without making a movie. Prints the files it wrote.
#include "text_sheet.h"
#include "transition_sheet.h"
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "effect-sheet: cannot make the folder %s\n", qPrintable(folder));
        return 1;
    }
    using SheetWriter = bool (*)(const QString& folder, QStringList* written, QString* error);
    const SheetWriter writers[] = {WriteTransitionSheets, WriteTextSheets};
    int failures = 0;
    for (SheetWriter write : writers) {
        QStringList written;
        QString error;
        if (!write(folder, &written, &error)) {
            std::fprintf(stderr, "effect-sheet: %s\n", qPrintable(error));
            ++failures;
        }
        for (const QString& file : written)
            std::printf("%s\n", qPrintable(file));
    }
    return failures == 0 ? 0 : 1;
}
