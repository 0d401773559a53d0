/*
 * Holds the single table of output formats and the lookups over it: by type, by --type word and by
 * the burner's disc number. Each row's flags decide which TV standard and shape a movie is made
 * with. They also drive the refusal texts for options a row does not take. Those texts list the
 * eligible words from the same table, so they follow its order and change with it.
 */
#include "export/output_format.h"
#include "platform/mcl/mcl_encoder.h"
#include <QStringList>

namespace {

// The words of the rows for which `test` holds, as "a, b and c".
template <class Test> QString WordsWhere(Test test) {
    QStringList words;
    for (const OutputFormat& row : OutputFormats()) {
        if (test(row))
            words << QString::fromLatin1(row.word);
    }
    if (words.size() < 2)
        return words.join(QString());
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

const std::vector<OutputFormat>& OutputFormats() {
    // Discs take the chosen standard and shape (a Video CD is always 4:3); movie files for
    // other burning programs are NTSC 4:3; MPEG files for computers square-pixel 800x600 at
    // NTSC rate; the MP4s square-pixel 1024x768, 1280x720 or 1920x1080 at the chosen
    // standard's rate.
    static const std::vector<OutputFormat> rows = {
        {OutputType::Dvd, "dvd", "DVD-Video", MclPresetDvd, false, DiscKind::Dvd, true, true, true, ".mpg", true},
        {OutputType::Svcd, "svcd", "Super Video CD", MclPresetSvcd, false, DiscKind::SuperVideoCd, true, true, true,
         ".mpg", false},
        {OutputType::Vcd, "vcd", "Video CD", MclPresetVcd, false, DiscKind::VideoCd, true, true, false, ".mpg",
         false},
        {OutputType::MpegDvd, "mpeg-dvd", "DVD movie file", MclPresetDvd, false, DiscKind::None, false, false, false,
         ".mpg", false},
        {OutputType::MpegSvcd, "mpeg-svcd", "Super Video CD movie file", MclPresetSvcd, false, DiscKind::None, false,
         false, false, ".mpg", false},
        {OutputType::MpegVcd, "mpeg-vcd", "Video CD movie file", MclPresetVcd, false, DiscKind::None, false, false,
         false, ".mpg", false},
        {OutputType::Mpeg1File, "mpeg1-800x600", "MPEG-1 800x600", MclPresetMpeg1, true, DiscKind::None, false, false,
         false, ".mpg", false},
        {OutputType::Mpeg2File, "mpeg2-800x600", "MPEG-2 800x600", MclPresetMpeg2, true, DiscKind::None, false, false,
         false, ".mpg", false},
        {OutputType::Mp4, "mp4", "MP4 1024x768", MclPresetMp4, true, DiscKind::None, true, false, false, ".mp4",
         false},
        {OutputType::Mp4Hd720, "mp4-720", "MP4 1280x720", MclPresetMp4Hd720, true, DiscKind::None, true, false, true,
         ".mp4", false},
        {OutputType::Mp4Hd1080, "mp4-1080", "MP4 1920x1080", MclPresetMp4Hd1080, true, DiscKind::None, true, false,
         true, ".mp4", false},
    };
    return rows;
}

const OutputFormat& FormatOf(OutputType type) {
    for (const OutputFormat& row : OutputFormats()) {
        if (row.type == type)
            return row;
    }
    // An unknown type falls back to the first row, the DVD one, so callers always get a row.
    return OutputFormats().front();
}

const OutputFormat* FormatForWord(const QString& word) {
    for (const OutputFormat& row : OutputFormats()) {
        // The compare ignores case, so "MP4" finds the mp4 row.
        if (word.compare(QLatin1String(row.word), Qt::CaseInsensitive) == 0)
            return &row;
    }
    return nullptr;
}

const OutputFormat* FormatForBurnKind(int kind) {
    for (const OutputFormat& row : OutputFormats()) {
        // File rows give -1 from BurnKind and are also excluded by IsDisc, so -1 or any number
        // other than 0 to 2 returns null.
        if (row.IsDisc() && row.BurnKind() == kind)
            return &row;
    }
    return nullptr;
}

QStringList OutputTypeWords() {
    QStringList words;
    for (const OutputFormat& row : OutputFormats())
        words << QString::fromLatin1(row.word);
    return words;
}

int OutputFormat::BurnKind() const {
    switch (disc) {
    case DiscKind::VideoCd:
        return 0;
    case DiscKind::SuperVideoCd:
        return 1;
    case DiscKind::Dvd:
        return 2;
    case DiscKind::None:
        break;
    }
    return -1;
}

int OutputFormat::TvStandard(int asked) const {
    // Only PAL or NTSC is kept, and only on a row that chooses. Example: the dvd row asked for PAL
    // gives PAL, while the mpeg-dvd row asked for PAL gives NTSC. Any other number gives NTSC.
    return choosesTv && (asked == MclTvPal || asked == MclTvNtsc) ? asked : MclTvNtsc;
}

int OutputFormat::AspectRatio(int asked) const {
    // Computer size is tested first, so the mp4 rows get the computer shape even though they mark
    // choosesShape.
    if (computerSize)
        return MclAspectComputer;
    if (!choosesShape)
        return MclAspect4x3;
    // Example: the vcd row chooses its shape but does not allow wide, so 16:9 asked gives 4:3. The
    // dvd row asked for 16:9 gives 16:9.
    return asked == MclAspect16x9 && allowsWide ? MclAspect16x9 : MclAspect4x3;
}

// Example: for mpeg-dvd the text names "dvd, svcd, vcd, mp4, mp4-720 and mp4-1080", the rows whose
// choosesTv is set.
QString TvRefusal(const OutputFormat& format) {
    if (format.choosesTv)
        return QString();
    return QStringLiteral("--tv does not apply to the %1 type, whose movie has a fixed rate: it applies to %2.")
        .arg(QLatin1String(format.word), WordsWhere([](const OutputFormat& row) { return row.choosesTv; }));
}

QString AspectRefusal(const OutputFormat& format, int aspect) {
    // A fixed-shape row refuses any explicit --aspect, even 4:3, while an aspect of 0 (not asked)
    // on a shape-choosing row passes.
    if (!format.choosesShape)
        return QStringLiteral("--aspect does not apply to the %1 type, whose picture has a fixed shape: it applies "
                              "to %2.")
            .arg(QLatin1String(format.word), WordsWhere([](const OutputFormat& row) { return row.choosesShape; }));
    // Example: vcd asked for 16:9 names "dvd and svcd", the only rows that both choose a shape and
    // allow wide.
    if (aspect == MclAspect16x9 && !format.allowsWide)
        return QStringLiteral("A %1 is always 4:3: --aspect 16:9 applies to %2.")
            .arg(QLatin1String(format.name), WordsWhere([](const OutputFormat& row) {
                     return row.choosesShape && row.allowsWide;
                 }));
    return QString();
}
