/*
 * Keeps one album's details and its ordered photos and music, and reports changes through the
 * album's callbacks. A photo's Index is kept equal to its position after every add, delete, move
 * and sort. Albums are read from and written to a profile of sections and keys. Loading silences
 * the per-field notices and sends one refresh instead. Saving fills a complete profile first,
 * keeps a .BAK copy of the previous file, and throws AlbumWriteError naming whichever file could
 * not be written.
 */
#include "model/album.h"
#include "app/fatal_error.h"
#include "app/paths.h"
#include "model/album_write_error.h"
#include "model/sorting.h"
#include "platform/profile/profile_file.h"
#include <QFile>
#include <algorithm>

namespace {
const QString kBadPhotoKey = QStringLiteral("Use a inexistent key for photo array.(Album)");
const QString kInexistentFile = QStringLiteral("Send a inexistent file to photo.(Album)");

const QString kAlbum = QStringLiteral("Album");
const QString kName = QStringLiteral("Name");
const QString kCreator = QStringLiteral("Creator");
const QString kDate = QStringLiteral("Date");
const QString kDescription = QStringLiteral("Description");
const QString kClass = QStringLiteral("Class");
const QString kCount = QStringLiteral("Count");
const QString kFile = QStringLiteral("File");
// The classic layout has no way to store a line break. When any text holds one, every
// text of the file is stored escaped ("\n", "\r", "\\") and this key says so; files
// without it, such as those of older versions, are read exactly as they stand.
const QString kLineBreaks = QStringLiteral("LineBreaks");
// Compared ignoring case when loading.
const QString kEscaped = QStringLiteral("Escaped");
// The album's music: "Count" and "File0".."FileN-1", after the photo sections.
const QString kMusic = QStringLiteral("Music");

// Example: MusicKey(2) is "File2", read from the Music section.
QString MusicKey(int n) {
    return kFile + QString::number(n);
}

// Example: PhotoSection(3) is "Photo3".
QString PhotoSection(int n) {
    return QStringLiteral("Photo") + QString::number(n);
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// Backslashes are doubled so that Unescape can tell an escaped line break from text that already
// held a backslash followed by "n".
QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

// A lone backslash at the end, or one before any character other than a backslash, "n" or "r", is
// kept as it stands.
QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else {
            // Only the backslash is copied; the character after it is handled on the next pass.
            out += c; // not one of ours: kept as it stands
            continue;
        }
        // Skips the escape's second character, already turned into its result.
        ++i;
    }
    return out;
}

// The numbers n of the "Photo<n>" sections present with 0 <= n < count, ascending.
// Looking only at sections that exist keeps a huge "Count" from costing anything.
std::vector<int> PhotoSectionNumbers(const ProfileFile& profile, int count) {
    // Example: "photo7" and "Photo0" are taken, while "Photo", "Photo07" and "PhotoX" are not.
    const QLatin1String photo("photo");
    std::vector<int> numbers;
    for (const QString& name : profile.SectionNames()) {
        // "Photo" in any case, then 0 or a number without leading zeros of up to 10 digits.
        if (!name.startsWith(photo, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(name).mid(photo.size());
        if (digits.isEmpty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == QLatin1Char('0')) ||
            !std::all_of(digits.begin(), digits.end(),
                         [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
            continue;
        bool ok = false;
        // Ten digits can still exceed an int, for instance "9999999999"; ok is then false and the
        // section is skipped.
        const int n = digits.toInt(&ok);
        if (ok && n < count)
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    // Names differing only in case can give the same number; each number is kept once.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
} // namespace

// Gives text to show for a missing photo: a placeholder for an empty name, and otherwise the name
// with each NUL replaced by U+FFFD.
QString MissingFileText(const QString& file) {
    if (file.isEmpty())
        return QStringLiteral("(a photo without a file name)");
    QString text = file;
    text.replace(QChar(0), QChar(0xFFFD));
    return text;
}

// A new album takes the current moment as its date.
TAlbum::TAlbum(const QString& name, const QString& creator, int albumClass, int index)
    : Index(index), Name(name), Creator(creator), Date(NowDateTime()), Class(albumClass) {}

bool TAlbum::ValidPhotoIndex(int index) const {
    return index >= 0 && index < PhotoCount();
}

TPhoto* TAlbum::GetPhoto(int index) const {
    // A bad index goes to ReportFatalError; if that returns, the result is null.
    if (!ValidPhotoIndex(index)) {
        ReportFatalError(kBadPhotoKey);
        return nullptr;
    }
    return Photos[index].get();
}

void TAlbum::RelayPhotoChange(TPhoto* photo, int code, int photoIndex) {
    // Adds the album's own Index, so a listener learns which album and which photo changed.
    if (OnPhotoChange)
        OnPhotoChange(photo, code, Index, photoIndex);
}

void TAlbum::AddPhoto(const QString& fileName) {
    // A missing file is reported and nothing is added.
    if (!FileExists(fileName)) {
        ReportFatalError(kInexistentFile);
        return;
    }
    const int index = PhotoCount();
    Photos.push_back(std::make_unique<TPhoto>(fileName, index));
    TPhoto* photo = Photos.back().get();
    // Each photo's changes are forwarded through this album, which owns the photo.
    photo->OnChange = [this](TPhoto* p, int code, int photoIndex) { RelayPhotoChange(p, code, photoIndex); };
    if (OnPhotoAdded)
        OnPhotoAdded(photo, Index, index);
}

void TAlbum::DeletePhoto(int index) {
    if (!ValidPhotoIndex(index)) {
        ReportFatalError(kBadPhotoKey);
        return;
    }
    Photos.erase(Photos.begin() + index);
    // Every photo after the removed one moves up a place, so its Index is renumbered.
    for (int i = index; i < PhotoCount(); ++i)
        Photos[i]->Index = i;
    Modified = true;
    if (OnPhotoDeleted)
        OnPhotoDeleted(this, Index, index);
}

void TAlbum::MovePhoto(int from, int to) {
    if (!ValidPhotoIndex(from) || !ValidPhotoIndex(to)) {
        ReportFatalError(kBadPhotoKey);
        return;
    }
    if (from == to)
        return;
    // Example: with A B C D, moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C. Only
    // the places between from and to change, so only those are renumbered.
    if (from < to)
        std::rotate(Photos.begin() + from, Photos.begin() + from + 1, Photos.begin() + to + 1);
    else
        std::rotate(Photos.begin() + to, Photos.begin() + from, Photos.begin() + from + 1);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        Photos[i]->Index = i;
    if (OnPhotoMoved)
        OnPhotoMoved(this, Index, from, to);
}

bool TAlbum::HasPhotoFile(const QString& fileName) const {
    // Only ASCII letters are upper-cased. Example: "photo.JPG" matches "PHOTO.jpg", but accented
    // letters must match exactly.
    const auto upper = [](const QString& text) {
        QString out = text;
        for (QChar& c : out) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 'a' + 'A');
        }
        return out;
    };
    const QString wanted = upper(fileName);
    return std::any_of(Photos.begin(), Photos.end(),
                       [&](const auto& p) { return upper(p->FileName) == wanted; });
}

bool TAlbum::IsModified() const {
    // The album counts as changed when its own flag or any photo's flag is set.
    return Modified || std::any_of(Photos.begin(), Photos.end(), [](const auto& p) { return p->Modified; });
}

void TAlbum::ClearModified() {
    Modified = false;
    for (const auto& p : Photos)
        p->ClearModified();
}

void TAlbum::Changed(int code) {
    // Silent while NotifyEnabled is false, which is while loading.
    if (NotifyEnabled && OnChange)
        OnChange(this, code, Index);
}

void TAlbum::SetName(const QString& name) {
    // Each setter treats an equal value as no change: no Modified flag and no notice. The same
    // holds for the setters below.
    if (name == Name)
        return;
    Name = name;
    Modified = true;
    Changed(ChangeName);
}

void TAlbum::SetCreator(const QString& creator) {
    if (creator == Creator)
        return;
    Creator = creator;
    Modified = true;
    Changed(ChangeCreator);
}

void TAlbum::SetDescription(const QString& description) {
    if (description == Description)
        return;
    Description = description;
    Modified = true;
    Changed(ChangeDescription);
}

void TAlbum::SetDate(TDateTime date) {
    if (date == Date)
        return;
    Date = date;
    Modified = true;
    Changed(ChangeDate);
}

void TAlbum::SetClass(int albumClass) {
    if (albumClass == Class)
        return;
    Class = albumClass;
    Modified = true;
    Changed(ChangeClass);
}

void TAlbum::NotifyRefresh() {
    Changed(ChangeRefresh);
}

void TAlbum::LoadFromFile(const QString& fileName) {
    ProfileFile profile;
    profile.Load(fileName); // an unreadable file reads as an empty one: every value takes its default
    LoadFromProfile(profile, fileName);
}

void TAlbum::LoadFromBytes(const QByteArray& bytes, const QString& fileName) {
    ProfileFile profile;
    profile.Parse(bytes);
    LoadFromProfile(profile, fileName);
}

void TAlbum::LoadFromProfile(const ProfileFile& profile, const QString& fileName) {
    // Read before any text, because this key governs how every text after it is decoded.
    const bool escaped = profile.ReadString(kAlbum, kLineBreaks).compare(kEscaped, Qt::CaseInsensitive) == 0;
    const auto text = [&](const QString& section, const QString& key) {
        const QString value = profile.ReadString(section, key);
        return escaped ? Unescape(value) : value;
    };
    const auto date = [&](const QString& section) {
        // A date that is missing or does not parse becomes the current moment.
        return DateTimeFromText(profile.ReadString(section, kDate)).value_or(NowDateTime());
    };

    FileName = fileName;
    // Setters would send one notice per field, so notices are silenced here and a single refresh
    // is sent once all the details are set.
    NotifyEnabled = false;
    SetName(text(kAlbum, kName));
    SetCreator(text(kAlbum, kCreator));
    SetDate(date(kAlbum));
    SetDescription(text(kAlbum, kDescription));
    SetClass(profile.ReadInteger(kAlbum, kClass, 0));
    NotifyEnabled = true;
    if (OnChange)
        OnChange(this, ChangeRefresh, Index);

    MissingFiles.clear();
    const int count = profile.ReadInteger(kAlbum, kCount, 0);
    // Only sections present below Count are read, in ascending order. Gaps are skipped silently; a
    // listed file that is not on disk goes to MissingFiles.
    for (const int n : PhotoSectionNumbers(profile, count)) {
        const QString section = PhotoSection(n);
        const QString file = text(section, kFile);
        // No file name holds a NUL; asking the file system about one only draws a warning.
        if (file.contains(QChar(0)) || !FileExists(file)) {
            MissingFiles.append(file);
            continue;
        }
        // The existence check just above means AddPhoto appends, so back() is the new photo.
        AddPhoto(file);
        TPhoto* photo = Photos.back().get();
        photo->SetName(text(section, kName));
        photo->SetDescription(text(section, kDescription));
        photo->SetDate(date(section));
    }

    MusicFiles.clear();
    MissingMusic.clear();
    // A file holds at most one key per listed file: a huge "Count" costs nothing.
    const int music = std::clamp(profile.ReadInteger(kMusic, kCount, 0), 0,
                                 static_cast<int>(profile.KeyNames(kMusic).size()));
    for (int n = 0; n < music; ++n) {
        const QString file = text(kMusic, MusicKey(n));
        // Empty entries are skipped without being counted as missing.
        if (file.isEmpty())
            continue;
        if (file.contains(QChar(0)) || !FileExists(file))
            MissingMusic.append(file);
        else
            MusicFiles.append(file);
    }
}

void TAlbum::SetMusicFiles(const QStringList& files) {
    if (files == MusicFiles)
        return;
    MusicFiles = files;
    Modified = true;
}

// Gives an empty array when any write fails.
QByteArray TAlbum::ToBytes() const {
    ProfileFile profile;
    if (!FillProfile(profile))
        return QByteArray();
    return profile.Serialize();
}

bool TAlbum::FillProfile(ProfileFile& profile) const {
    // The decision covers every text at once, because the single LineBreaks key tells the reader
    // to unescape the whole file. Dates are written unescaped.
    bool escaped = HasLineBreak(Name) || HasLineBreak(Creator) || HasLineBreak(Description);
    for (const auto& p : Photos)
        escaped =
            escaped || HasLineBreak(p->FileName) || HasLineBreak(p->Name) || HasLineBreak(p->Description);
    for (const QString& file : MusicFiles)
        escaped = escaped || HasLineBreak(file);
    const auto text = [&](const QString& value) { return escaped ? Escape(value) : value; };

    // The chain stops at the first failed write, and ok then ends every later step.
    bool ok = profile.WriteString(kAlbum, kName, text(Name)) &&
              profile.WriteString(kAlbum, kCreator, text(Creator)) &&
              profile.WriteString(kAlbum, kDate, DateTimeToText(Date)) &&
              profile.WriteString(kAlbum, kDescription, text(Description)) &&
              profile.WriteInteger(kAlbum, kClass, Class) &&
              profile.WriteInteger(kAlbum, kCount, PhotoCount());
    // Only written when escaping, so a file without line breaks stays readable by older versions.
    if (escaped)
        ok = ok && profile.WriteString(kAlbum, kLineBreaks, kEscaped);
    // Photos are written as Photo0 to PhotoN-1 in their current order, whatever numbers they were
    // read from.
    for (int n = 0; ok && n < PhotoCount(); ++n) {
        const TPhoto& p = *Photos[n];
        const QString section = PhotoSection(n);
        ok = profile.WriteString(section, kFile, text(p.FileName)) &&
             profile.WriteString(section, kName, text(p.Name)) &&
             profile.WriteString(section, kDescription, text(p.Description)) &&
             profile.WriteString(section, kDate, DateTimeToText(p.Date));
    }
    // Only an album with music has the section, so one without saves as it always did.
    if (ok && !MusicFiles.isEmpty()) {
        // The Count written equals the keys that follow, which is what the clamp on load relies
        // on.
        ok = profile.WriteInteger(kMusic, kCount, static_cast<int>(MusicFiles.size()));
        for (int n = 0; ok && n < MusicFiles.size(); ++n)
            ok = profile.WriteString(kMusic, MusicKey(n), text(MusicFiles[n]));
    }
    return ok;
}

void TAlbum::SaveToFile(const QString& fileName) const {
    ProfileFile profile;
    if (!FillProfile(profile))
        throw AlbumWriteError(fileName);

    // The previous version is copied, not moved, to the backup: until the new file has
    // been renamed into place the old one stays where the user left it.
    if (FileExists(fileName)) {
        // An earlier backup is removed first, because QFile::copy will not overwrite an existing
        // file.
        const QString backup = fileName + QStringLiteral(".BAK");
        if (QFile::exists(backup) && !QFile::remove(backup))
            throw AlbumWriteError(backup);
        if (!QFile::copy(fileName, backup))
            throw AlbumWriteError(backup);
    }
    // A failure here leaves the backup in place beside the file.
    if (!profile.Save(fileName))
        throw AlbumWriteError(fileName);
}

bool TAlbum::IsAlbumFile(const QString& fileName, QString* reason) {
    // The reason is set only on failure, and only when a pointer was given.
    const auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The checks run in order: the file exists, it can be read, and it has an [Album] section.
    if (!FileExists(fileName))
        return fail(QStringLiteral("%1 does not exist or is not a file").arg(fileName));
    ProfileFile profile;
    QString error;
    if (!profile.Load(fileName, &error))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(fileName, error));
    if (!profile.HasSection(kAlbum))
        return fail(QStringLiteral("%1 is not an album file (it has no [Album] section)").arg(fileName));
    return true;
}

void TAlbum::SortPhotos(int mode) {
    // When SortPhotoList reports false, there is no renumbering and no notice.
    if (!SortPhotoList(Photos, mode))
        return;
    for (int i = 0; i < PhotoCount(); ++i)
        Photos[i]->Index = i;
    if (OnPhotosReordered)
        OnPhotosReordered(this, Index);
}
