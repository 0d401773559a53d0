#include "platform/profile/profile_file.h"
#include "platform/profile/text_decoding.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

void ProfileFile::Parse(const QByteArray& bytes) {
    Clear();
    QString text = DecodeUtf8OrWindows1252(bytes);
    // Byte order marks at the start are not text; nor are repeated ones, which would
    // otherwise come back as a single mark that the next read drops.
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    const QStringList rawLines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < rawLines.size(); ++n) {
        QString line = rawLines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The split leaves an empty piece after the last line break: not a line.
        if (n == rawLines.size() - 1 && line.isEmpty())
            break;
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            Section section;
            section.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            section.header = line;
            const QString folded = Fold(section.name);
            if (!sectionIndex_.contains(folded))
                sectionIndex_.insert(folded, int(sections_.size()));
            sections_.push_back(std::move(section));
            continue;
        }
        Line entry;
        entry.text = line;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            entry.key = line.left(equals).trimmed();
            entry.value = line.mid(equals + 1);
        }
        if (sections_.empty())
            preamble_.push_back(line);
        else
            AddLine(sections_.back(), std::move(entry));
    }
}

void ProfileFile::AddLine(Section& section, Line line) {
    if (!line.key.isEmpty()) {
        const QString folded = Fold(line.key);
        if (!section.keys.contains(folded))
            section.keys.insert(folded, int(section.lines.size()));
    }
    section.lines.push_back(std::move(line));
}

QByteArray ProfileFile::Serialize() const {
    QString out;
    const QLatin1String crlf("\r\n");
    for (const QString& line : preamble_)
        out += line + crlf;
    for (const Section& section : sections_) {
        out +=
            (section.header.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']') : section.header) +
            crlf;
        for (const Line& line : section.lines) {
            if (line.text.isEmpty() && !line.key.isEmpty())
                out += line.key + QLatin1Char('=') + line.value + crlf;
            else
                out += line.text + crlf;
        }
    }
    return out.toUtf8();
}

bool ProfileFile::Load(const QString& fileName, QString* error) {
    Clear();
    QFile file(fileName);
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
    QSaveFile file(fileName);
    const QByteArray bytes = Serialize();
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

const ProfileFile::Section* ProfileFile::FindSection(const QString& section) const {
    const auto it = sectionIndex_.constFind(Fold(section));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const ProfileFile::Line* ProfileFile::FindLine(const QString& section, const QString& key) const {
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    const auto it = s->keys.constFind(Fold(key));
    return it == s->keys.constEnd() ? nullptr : &s->lines[*it];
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
    for (int i = 0; i < int(s->lines.size()); ++i) {
        const Line& line = s->lines[i];
        if (!line.key.isEmpty() && s->keys.value(Fold(line.key)) == i)
            names.append(line.key);
    }
    return names;
}

QString ProfileFile::ReadString(const QString& section, const QString& key,
                                const QString& defaultValue) const {
    const Line* line = FindLine(section, key);
    return line ? line->value : defaultValue;
}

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
    const QString folded = Fold(section);
    auto it = sectionIndex_.constFind(folded);
    int index;
    if (it == sectionIndex_.constEnd()) {
        index = int(sections_.size());
        Section s;
        s.name = section;
        sections_.push_back(std::move(s));
        sectionIndex_.insert(folded, index);
    } else {
        index = *it;
    }
    Section& s = sections_[index];
    const auto line = s.keys.constFind(Fold(key));
    if (line != s.keys.constEnd()) {
        Line& l = s.lines[*line];
        l.value = value;
        l.text.clear();
        return true;
    }
    // A new key goes after the section's last entry, so that blank lines and comments
    // that close the section stay where they are.
    qsizetype at = qsizetype(s.lines.size());
    while (at > 0 && s.lines[at - 1].key.isEmpty())
        --at;
    Line entry;
    entry.key = key;
    entry.value = value;
    if (at == qsizetype(s.lines.size())) {
        AddLine(s, std::move(entry));
        return true;
    }
    s.lines.insert(s.lines.begin() + at, std::move(entry));
    s.keys.clear();
    for (int i = 0; i < int(s.lines.size()); ++i) {
        if (!s.lines[i].key.isEmpty() && !s.keys.contains(Fold(s.lines[i].key)))
            s.keys.insert(Fold(s.lines[i].key), i);
    }
    return true;
}

bool ProfileFile::WriteInteger(const QString& section, const QString& key, int value) {
    return WriteString(section, key, QString::number(value));
}
