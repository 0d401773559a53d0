#pragma once
// Sectioned key=value text files ("[Section]" lines, then "key=value" lines).
//
// Section and key names are compared without regard to case. A value is everything
// after the first "=" of its line, read whole whatever its length. Lines may end with
// LF or CRLF when read; every line is written with CRLF. Lines the reader does not
// understand (comments, text before the first section, lines without "=") are kept
// and written back as they were. Files are written whole and atomically: a crash or a
// full disk during a save leaves the previous file untouched.
//
// Text is written as UTF-8. A file that is not valid UTF-8 (written by an older
// program in a Western code page) is read as Windows-1252.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <unordered_map>
#include <vector>

class ProfileFile {
public:
    // Profiles are small; anything larger is not one, and is not read into memory.
    static constexpr qint64 kMaxFileSize = qint64(64) << 20;

    // Reads the file. A missing file gives an empty profile and true; a file that
    // exists but cannot be read, or is larger than kMaxFileSize, gives false and the
    // reason.
    bool Load(const QString& fileName, QString* error = nullptr);
    // Writes the whole profile to a temporary file beside the target and renames it
    // over the target. False with the reason when any step fails; the target is then
    // unchanged.
    bool Save(const QString& fileName, QString* error = nullptr) const;

    // Never fails: any bytes give some sections and kept lines.
    void Parse(const QByteArray& bytes);
    QByteArray Serialize() const;
    void Clear();

    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QStringList SectionNames() const;
    // The keys of the first section of that name, in file order, each once.
    QStringList KeyNames(const QString& section) const;
    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // A decimal integer with an optional sign; leading digits are used and the rest of
    // the value ignored. The default when the value has no digits or is missing; values
    // beyond the 32-bit range are clamped.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

    // Adds or replaces a value; a new section is added at the end, a new key at the end
    // of its section. False (and nothing changes) for text this layout cannot hold: a
    // line break anywhere, an empty key, a key with "=" or outer spaces, a section name
    // with "]".
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);

    static bool CanWrite(const QString& section, const QString& key, const QString& value);

private:
    // Names compared without regard to case, looked up without making a folded copy.
    struct FoldedHash {
        using is_transparent = void;
        // Not noexcept: the standard library then keeps each name's hash beside it
        // instead of hashing every name again whenever the table grows.
        size_t operator()(QStringView name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    using NameIndex = std::unordered_map<QString, int, FoldedHash, FoldedEqual>;

    struct Line {
        QString key; // empty for a kept line
        QString value;
        // The line as read, when it is not simply key=value; empty once the entry has
        // been written.
        QString text;
        bool first = false; // the first line with its key: the one lookups find
    };
    struct Section {
        QString name;
        QString header; // the header line as read, when it is not simply [name]
        std::vector<Line> lines;
        NameIndex keys; // key -> first line holding it
    };

    const Section* FindSection(QStringView section) const;
    const Line* FindLine(QStringView section, QStringView key) const;
    void AddLine(Section& section, Line line);

    std::vector<QString> preamble_; // lines before the first section
    std::vector<Section> sections_;
    NameIndex sectionIndex_; // name -> first section of that name
};
