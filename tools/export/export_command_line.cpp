#include "export_command_line.h"
#include <QCommandLineParser>

namespace {
// The options every command shares. New options (and their help lines) go here and
// into ExportCommandLine; ParseExportCommandLine decides which command they select.
struct Options {
    QCommandLineOption help{QStringList{"h", "help"}, "Shows this help."};
    QCommandLineOption version{QStringList{"v", "version"}, "Shows the program's version."};
    QCommandLineOption info{"info", "Prints the album's name, creator, date, description, class and photos."};

    void AddTo(QCommandLineParser& parser) const {
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(info);
        parser.addPositionalArgument("album", "The album file (.abm).", "ALBUM.abm");
    }
};

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription("Exports a Pictavo album.");
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    options.AddTo(parser);
}
} // namespace

ExportCommandLine ParseExportCommandLine(const QStringList& arguments) {
    ExportCommandLine line;
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    if (parser.isSet(options.help)) {
        line.command = ExportCommandLine::Command::Help;
        return line;
    }
    if (parser.isSet(options.version)) {
        line.command = ExportCommandLine::Command::Version;
        return line;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        line.error = QStringLiteral("Only one album file can be given.");
        return line;
    }
    if (!positional.isEmpty())
        line.albumFile = positional.first();
    if (parser.isSet(options.info)) {
        line.command = ExportCommandLine::Command::Info;
        if (line.albumFile.isEmpty())
            line.error = QStringLiteral("--info needs an album file.");
        return line;
    }
    line.error = QStringLiteral("Nothing to do: give a command such as --info.");
    return line;
}

QString ExportUsageText() {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    return parser.helpText();
}
