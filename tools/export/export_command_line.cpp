/*
 * Turns the program's arguments into an ExportCommandLine. One Options set describes every option
 * to a QCommandLineParser, and both parsing and the help text are built from it, so the two always
 * agree. The first command flag found wins, in a fixed order: help, version, list templates, list
 * burners, then info; only after these are the positional arguments read as an export. Problems
 * are never printed here: they go into the line's error field, and a later check can replace an
 * earlier one's text.
 */
#include "export_command_line.h"
#include "export/output_format.h"
#include <QCommandLineParser>

namespace {
// The options every command shares. New options (and their help lines) go here and
// into ExportCommandLine; ParseExportCommandLine decides which command they select.
struct Options {
    QCommandLineOption help{QStringList{"h", "help"}, "Shows this help."};
    QCommandLineOption version{QStringList{"v", "version"}, "Shows the program's version."};
    QCommandLineOption info{"info",
                            "Prints the album's name, creator, date, description, class, photos and music, "
                            "and the estimated size of each type's movie."};
    QCommandLineOption list{"list-templates", "Lists the installed templates with their descriptions."};
    QCommandLineOption templet{"template", "The template to use (default: the first one found).", "NAME"};
    // The help line is built from ExportTypes() when the option is made, so it lists whatever
    // words the format table has.
    QCommandLineOption type{"type", "The export type: " + ExportTypes().join(", ") + " (default: dvd).",
                            "TYPE"};
    QCommandLineOption tv{"tv", "The TV standard of a disc type or an mp4 type: ntsc or pal (default: ntsc).",
                          "STANDARD"};
    QCommandLineOption listBurners{
        "list-burners", "Lists the CD and DVD writers: index, name, device path and the discs each "
                        "writes."};
    QCommandLineOption burn{"burn",
                            "Burns the disc of a dvd, svcd or vcd export on DEVICE: an index from "
                            "--list-burners, a device path such as /dev/sr0, or stdio:FILE to write a DVD "
                            "to FILE. The movie is made as Temp.mpg in the temp folder unless OUTPUT.mpg is "
                            "given.",
                            "DEVICE"};
    QCommandLineOption discImage{
        "disc-image",
        "Writes what the disc of a dvd, svcd or vcd export would hold to files: a DVD "
        "to PATH.iso, a VCD or SVCD to PATH.cue and PATH.bin. The movie is made as "
        "Temp.mpg in the temp folder unless OUTPUT.mpg is given.",
        "PATH"};
    QCommandLineOption music{"music",
                             "A music file for this export, in place of the album's music; repeat it for "
                             "more files, which play in the order given.",
                             "FILE"};
    QCommandLineOption seed{"seed",
                            "The seed of the movie's random choices (its effects): the same album, type "
                            "and seed make the same movie again (default: a new seed each time).",
                            "NUMBER"};
    QCommandLineOption aspect{"aspect", "The display shape of a disc type: 4:3 or 16:9 (default: 4:3).",
                              "SHAPE"};

    // The order given here is the order the options appear in the help text.
    void AddTo(QCommandLineParser& parser) const {
        parser.addOptions(
            {help, version, info, list, listBurners, templet, type, tv, aspect, music, seed, burn, discImage});
        parser.addPositionalArgument("album", "The album file (.abm).", "ALBUM.abm");
        parser.addPositionalArgument("output",
                                     "The movie file to write (.mpg, or .mp4 for the mp4 types); optional "
                                     "with --burn or --disc-image.",
                                     "[OUTPUT.mpg]");
    }
};

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription("Exports a Pictavo album to a slideshow movie.");
    // A single-dash word such as -info is read as --info, not as the letters -i -n -f -o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    options.AddTo(parser);
}
} // namespace

QStringList ExportTypes() {
    return OutputTypeWords();
}

// Each early return leaves the fields it did not reach at their defaults; the caller acts on
// command and error.
ExportCommandLine ParseExportCommandLine(const QStringList& arguments) {
    ExportCommandLine line;
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    // An unknown option or a missing value stops here with command still None and the parser's own
    // message.
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    // These flags ignore everything else on the line: "--help --info a.abm" gives Help, and
    // "--list-templates --burn 0" gives ListTemplates.
    if (parser.isSet(options.help)) {
        line.command = ExportCommandLine::Command::Help;
        return line;
    }
    if (parser.isSet(options.version)) {
        line.command = ExportCommandLine::Command::Version;
        return line;
    }
    if (parser.isSet(options.list)) {
        line.command = ExportCommandLine::Command::ListTemplates;
        return line;
    }
    if (parser.isSet(options.listBurners)) {
        line.command = ExportCommandLine::Command::ListBurners;
        return line;
    }
    const QStringList positional = parser.positionalArguments();
    // --info takes exactly one album; any export options given with it are not checked.
    if (parser.isSet(options.info)) {
        line.command = ExportCommandLine::Command::Info;
        if (positional.size() > 1)
            line.error = QStringLiteral("Only one album file can be given.");
        else if (positional.isEmpty())
            line.error = QStringLiteral("--info needs an album file.");
        else
            line.albumFile = positional.first();
        return line;
    }
    if (positional.isEmpty()) {
        line.error = QStringLiteral(
            "Nothing to do: give an album file and a movie file, or a command such as --info.");
        return line;
    }
    const bool burning = parser.isSet(options.burn);
    const bool imaging = parser.isSet(options.discImage);
    // One positional is enough only with --burn or --disc-image, because the movie then goes to
    // the temp folder. For example, "a.abm --burn 0" passes, "a.abm" alone fails, and three
    // positionals always fail.
    if (positional.size() > 2 || (positional.size() == 1 && !burning && !imaging)) {
        line.error = positional.size() == 1 ? QStringLiteral("An export needs the movie file to write.")
                                            : QStringLiteral("Give one album file and one movie file.");
        return line;
    }
    line.command = ExportCommandLine::Command::Export;
    line.albumFile = positional[0];
    // value(1) is an empty string when only the album was given, which marks a burn or image that
    // makes its own movie.
    line.outputFile = positional.value(1);
    if (burning) {
        line.burnDevice = parser.value(options.burn);
        // Only an explicitly empty value, such as --burn "", reaches this error.
        if (line.burnDevice.isEmpty())
            line.error = QStringLiteral("--burn needs a device: an index, a device path or stdio:FILE.");
    }
    // When both options are given, both fields are still filled in; only the error marks the
    // clash.
    if (imaging) {
        line.discImage = parser.value(options.discImage);
        if (line.discImage.isEmpty())
            line.error = QStringLiteral("--disc-image needs the name of the image to write.");
        else if (burning)
            line.error = QStringLiteral("Give either --burn or --disc-image, not both.");
    }
    line.templet = parser.value(options.templet);
    line.music = parser.values(options.music);
    if (parser.isSet(options.seed)) {
        bool ok = false;
        // toUInt refuses a sign, a fraction and anything past 32 bits: "-1" and "4294967296" both
        // give the error.
        const uint seed = parser.value(options.seed).toUInt(&ok);
        if (ok)
            line.seed = seed;
        else
            line.error = QStringLiteral("The seed \"%1\" is not a whole number from 0 to 4294967295.")
                             .arg(parser.value(options.seed));
    }

    // 1 stands for NTSC, the default. The words are lowered first, so "PAL" and "Pal" are
    // accepted, while the aspect words below must match exactly.
    int tv = 1;
    if (parser.isSet(options.tv)) {
        const QString value = parser.value(options.tv).toLower();
        if (value == QLatin1String("ntsc"))
            tv = 1;
        else if (value == QLatin1String("pal"))
            tv = 0;
        else
            line.error =
                QStringLiteral("Unknown TV standard \"%1\": use ntsc or pal.").arg(parser.value(options.tv));
    }
    int aspect = 2;
    if (parser.isSet(options.aspect)) {
        const QString value = parser.value(options.aspect);
        if (value == QLatin1String("4:3"))
            aspect = 2;
        else if (value == QLatin1String("16:9"))
            aspect = 3;
        else
            line.error = QStringLiteral("Unknown display shape \"%1\": use 4:3 or 16:9.").arg(value);
    }
    const QString word = parser.isSet(options.type) ? parser.value(options.type) : QStringLiteral("dvd");
    const OutputFormat* format = FormatForWord(word);
    // The type, TV standard and aspect are copied only for a known word; otherwise the line keeps
    // its defaults and the error set below.
    if (format) {
        line.type = format->type;
        line.tvStandard = tv;
        line.aspectRatio = aspect;
    }
    // Only the first matching branch runs. The TV and aspect refusals apply only while no earlier
    // error is set. An unknown type or a non-disc type with --burn or --disc-image replaces any
    // earlier error: with "--type mp4 --burn ''" the user sees the mp4 refusal, not the
    // empty-device one.
    if (!format)
        line.error = QStringLiteral("Unknown export type \"%1\": use one of %2.")
                         .arg(word, ExportTypes().join(QStringLiteral(", ")));
    // An option the type has no use for is refused, never silently passed over.
    else if (line.error.isEmpty() && parser.isSet(options.tv) && !TvRefusal(*format).isEmpty())
        line.error = TvRefusal(*format);
    else if (line.error.isEmpty() && parser.isSet(options.aspect) &&
             !AspectRefusal(*format, aspect).isEmpty())
        line.error = AspectRefusal(*format, aspect);
    else if (imaging && !format->IsDisc())
        line.error =
            QStringLiteral("Only the dvd, svcd and vcd types have a disc image; \"%1\" makes a movie file.")
                .arg(QLatin1String(format->word));
    else if (burning && !format->IsDisc())
        line.error =
            QStringLiteral("Only the dvd, svcd and vcd types can be burned; \"%1\" makes a movie file.")
                .arg(QLatin1String(format->word));
    return line;
}

// A fresh parser with the same Options, so the usage text lists exactly the options that parsing
// accepts.
QString ExportUsageText() {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    return parser.helpText();
}
