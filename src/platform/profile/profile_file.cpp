/*
 * Holds a profile file of bracketed sections and key=value lines so that it writes back as it was
 * read. Load or Parse split the text into a preamble, sections and lines, and keep the verbatim
 * text of any header or entry that would not be rebuilt exactly. Serialize writes them back as
 * UTF-8 with CRLF line ends. Sections, and the keys of each section, are found through indexes by
 * name without regard to case, and only the first of duplicate names is indexed. WriteString keeps
 * those indexes in step with the lines it adds or moves.
 */
#include "platform/profile/profile_file.h"
#include "platform/profile/text_decoding.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QHashFunctions>
#include <limits>

namespace {
bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}
} // namespace

void ProfileFile::Clear() {
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
}

size_t ProfileFile::FoldedHash::operator()(QStringView name) const {
    // FNV-1a over the folded code points, from this run's seed. Every code point goes
    // through the ASCII case bit last, so that names equal without regard to case (the
    // Kelvin sign and "k", say) hash alike; names that merely share a hash are told
    // apart by FoldedEqual.
    quint64 hash = 0xcbf29ce484222325ull ^ QHashSeed::globalSeed();
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (c >= 0x80) {
            // A surrogate pair is folded as one code point; a lone surrogate is folded on its own.
            if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        // Setting the bit also merges ASCII pairs that are not letters, such as '@' and '`'; that
        // costs only an equality check, not a wrong match.
        if (c < 0x80)
            c |= 0x20;
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    // The shift brings bits from above the 29th into the low ones, which a 32-bit size_t would
    // otherwise drop.
    return size_t(hash ^ (hash >> 29));
}

// Parse starts with Clear, so a profile parsed twice holds only the second text.
void ProfileFile::Parse(const QByteArray& bytes) {
    Clear();
    const QString decoded = DecodeUtf8OrWindows1252(bytes);
    QStringView text(decoded);
    // Byte order marks at the start are not text; nor are repeated ones, which would
    // otherwise come back as a single mark that the next read drops.
    while (!text.isEmpty() && text.front() == QChar(0xFEFF))
        text = text.mid(1);
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        QStringView line = end < 0 ? text : text.left(end);
        text = end < 0 ? QStringView() : text.mid(end + 1);
        // Dropping a '\r' before each '\n' makes CRLF, LF and mixed files parse alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // What follows the last line break is a line only when it holds something.
        if (end < 0 && line.isEmpty())
            break;
        const QStringView trimmed = line.trimmed();
        // A line is a header whenever its trimmed text starts with '[', even with no ']': "[ab"
        // gives the section "ab".
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            Section section;
            section.lines.reserve(4); // what a photo's section holds
            const QStringView name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            section.name = name.toString();
            // Only a header spelled exactly "[name]" is rebuilt from its name. "[ a ]" or "[a] ;
            // note" keeps its text, so Serialize writes it unchanged.
            if (line.size() != name.size() + 2 || close != name.size() + 1)
                section.header = line.toString();
            // try_emplace keeps the first of sections with the same name, so lookups and writes go
            // to that one. Later ones are still kept and written back.
            sectionIndex_.try_emplace(section.name, int(sections_.size()));
            sections_.push_back(std::move(section));
            continue;
        }
        if (sections_.empty()) {
            preamble_.push_back(line.toString());
            continue;
        }
        Line entry;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line starting with '=', or a ';' comment, is kept as plain text. The value is not
        // trimmed, so "a = 1" reads as " 1".
        if (equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            const QStringView key = line.left(equals).trimmed();
            entry.key = key.toString();
            entry.value = line.mid(equals + 1).toString();
            if (key.size() != equals) // blanks around the key: kept as they were
                entry.text = line.toString();
        } else {
            entry.text = line.toString();
        }
        AddLine(sections_.back(), std::move(entry));
    }
}

// The keys index points only at a key's first line, and first marks that line. KeyNames therefore
// lists each key once, and reads and writes reach the earliest duplicate.
void ProfileFile::AddLine(Section& section, Line line) {
    if (!line.key.isEmpty())
        line.first = section.keys.try_emplace(line.key, int(section.lines.size())).second;
    section.lines.push_back(std::move(line));
}

QByteArray ProfileFile::Serialize() const {
    // Measured first, so that the text is built in one piece without regrowing.
    qsizetype size = 0;
    for (const QString& line : preamble_)
        size += line.size() + 2;
    for (const Section& section : sections_) {
        // Each header and line counts 2 more for its CRLF; a rebuilt header is the name plus its
        // two brackets.
        size += (section.header.isEmpty() ? section.name.size() + 2 : section.header.size()) + 2;
        for (const Line& line : section.lines)
            size += (line.text.isEmpty() && !line.key.isEmpty() ? line.key.size() + 1 + line.value.size()
                                                                 : line.text.size()) +
                    2;
    }
    QString out;
    out.reserve(size);
    const QLatin1String crlf("\r\n");
    for (const QString& line : preamble_) {
        out += line;
        out += crlf;
    }
    for (const Section& section : sections_) {
        if (section.header.isEmpty()) {
            out += QLatin1Char('[');
            out += section.name;
            out += QLatin1Char(']');
        } else {
            out += section.header;
        }
        out += crlf;
        for (const Line& line : section.lines) {
            // A line with stored text is written verbatim. A key without stored text is rebuilt as
            // key=value, which is how WriteString's changes reach the output.
            if (line.text.isEmpty() && !line.key.isEmpty()) {
                out += line.key;
                out += QLatin1Char('=');
                out += line.value;
            } else {
                out += line.text;
            }
            out += crlf;
        }
    }
    return out.toUtf8();
}

bool ProfileFile::Load(const QString& fileName, QString* error) {
    Clear();
    QFile file(fileName);
    // A missing file is not an error: the profile stays empty (Clear ran first) and true is
    // returned.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("the file is too large (%1 bytes)").arg(file.size());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    Parse(bytes);
    return true;
}

bool ProfileFile::Save(const QString& fileName, QString* error) const {
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(fileName);
    const QByteArray bytes = Serialize();
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

const ProfileFile::Section* ProfileFile::FindSection(QStringView section) const {
    const auto it = sectionIndex_.find(section);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const ProfileFile::Line* ProfileFile::FindLine(QStringView section, QStringView key) const {
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.find(key);
    return it == s->keys.end() ? nullptr : &s->lines[it->second];
}

bool ProfileFile::HasSection(const QString& section) const {
    return FindSection(section) != nullptr;
}

bool ProfileFile::HasKey(const QString& section, const QString& key) const {
    return FindLine(section, key) != nullptr;
}

QStringList ProfileFile::SectionNames() const {
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

QStringList ProfileFile::KeyNames(const QString& section) const {
    QStringList names;
    const Section* s = FindSection(section);
    if (!s)
        return names;
    for (const Line& line : s->lines) {
        if (line.first)
            names.append(line.key);
    }
    return names;
}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const Line* line = FindLine(section, key);
    return line ? line->value : defaultValue;
}

// Reads an optional sign and the digits that follow, ignoring whatever comes after them. "12px"
// gives 12, while "", "-" or "px" give the default.
int ProfileFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const Line* line = FindLine(section, key);
    if (!line)
        return defaultValue;
    const QString text = line->value.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        digits = true;
        // Digits stop adding once the value passes int's maximum, so the long long cannot
        // overflow. The result is then clamped: "99999999999" gives 2147483647 and "-99999999999"
        // gives -2147483648.
        if (value <= std::numeric_limits<int>::max())
            value = value * 10 + (text[i].unicode() - '0');
    }
    if (!digits)
        return defaultValue;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

// These rules let a written entry read back as the same section, key and value. A ']' would end
// the header early, and a leading '[' or ';' would turn the key into a header or a comment. An '='
// would split the key, and blanks around either name would be trimmed away on parsing.
bool ProfileFile::CanWrite(const QString& section, const QString& key, const QString& value) {
    if (HasLineBreak(section) || section.contains(QLatin1Char(']')) || section.trimmed() != section)
        return false;
    if (key.isEmpty() || HasLineBreak(key) || key.contains(QLatin1Char('=')) || key.trimmed() != key ||
        key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')))
        return false;
    return !HasLineBreak(value);
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
    if (!CanWrite(section, key, value))
        return false;
    const auto it = sectionIndex_.find(QStringView(section));
    int index;
    if (it == sectionIndex_.end()) {
        // A missing section is added at the end with no header text, so it is written as
        // "[section]".
        index = int(sections_.size());
        Section s;
        s.name = section;
        sections_.push_back(std::move(s));
        sectionIndex_.try_emplace(section, index);
    } else {
        index = it->second;
    }
    Section& s = sections_[index];
    const auto line = s.keys.find(QStringView(key));
    // An existing key, found without regard to case, keeps its spelling and position, and only its
    // value changes. Clearing text makes it written as key=value, dropping any blanks it had
    // around the key.
    if (line != s.keys.end()) {
        Line& l = s.lines[line->second];
        l.value = value;
        l.text.clear();
        return true;
    }
    // A new key goes after the section's last entry, so that blank lines and comments
    // that close the section stay where they are.
    qsizetype at = qsizetype(s.lines.size());
    // Steps back over trailing lines with no key. In [a=1, blank, "; end"], at becomes 1, so the
    // new key lands right after a=1; a section with no keys at all takes it first.
    while (at > 0 && s.lines[at - 1].key.isEmpty())
        --at;
    Line entry;
    entry.key = key;
    entry.value = value;
    entry.first = true;
    if (at == qsizetype(s.lines.size())) {
        AddLine(s, std::move(entry));
        return true;
    }
    // Inserting shifts every later line's index, so the keys index is rebuilt. The other lines'
    // first flags stay right, since the new key duplicates none.
    s.lines.insert(s.lines.begin() + at, std::move(entry));
    s.keys.clear();
    for (int i = 0; i < int(s.lines.size()); ++i) {
        if (!s.lines[i].key.isEmpty())
            s.keys.try_emplace(s.lines[i].key, i);
    }
    return true;
}

bool ProfileFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}
