// pictavo-export: exports an album without the desktop program, for scripts and tests.
#include "app/constants.h"
#include "app/fatal_error.h"
#include "app/heap_tuning.h"
#include "app/runtime_folder.h"
#include "burn_command.h"
#include "export_command.h"
#include "export_command_line.h"
#include "info_command.h"
#include <QGuiApplication>
#include <cstdio>

namespace {
void PrintTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int Run(const ExportCommandLine& line) {
    if (!line.error.isEmpty()) {
        PrintTo(stderr, QStringLiteral("pictavo-export: %1\n\n%2").arg(line.error, ExportUsageText()));
        return 2;
    }
    switch (line.command) {
    case ExportCommandLine::Command::Help:
        PrintTo(stdout, ExportUsageText());
        return 0;
    case ExportCommandLine::Command::Version:
        PrintTo(stdout, QStringLiteral("pictavo-export %1 %2\n").arg(ProductName, ProductVersion));
        return 0;
    case ExportCommandLine::Command::Info:
        return RunInfoCommand(line.albumFile);
    case ExportCommandLine::Command::ListTemplates:
        return RunListTemplatesCommand();
    case ExportCommandLine::Command::ListBurners:
        return RunListBurnersCommand();
    case ExportCommandLine::Command::Export:
        return RunExportCommand(line);
    case ExportCommandLine::Command::None:
        break;
    }
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    KeepFrameBlocksOnHeap();
    UsePrivateRuntimeFolder();
    // No window is ever shown; pictures and text are drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("pictavo-export"));
    SetSystemConstants();
    // Misuse reports go to standard error (the default handler) and the run goes on.
    SetFatalErrorHandler(FatalErrorHandler());
    return Run(ParseExportCommandLine(QGuiApplication::arguments()));
}
