#include "templet/templet.h"
#include "platform/profile/text_decoding.h"
#include "platform/ui_ports.h"
#include "templet/jpeg_picture.h"
#include "templet/plugin_library.h"
#include "templet/plugin_memory.h"
#include "templet/templet_abi.h"
#include <cstring>
#include <mutex>
#include <new>

namespace {

// Limits far above any sensible template; a count beyond them is a broken plug-in
// (an uninitialised variable, a wrong pointer), not a big template.
constexpr int MaxPhotoPages = 1000;
constexpr int MaxBoxPictures = 1000;
constexpr int MaxMusicFiles = 100;
constexpr quint64 MaxPictureBytes = 64u * 1024u * 1024u;
// The framing of a photo takes a 5-pixel margin on each side of its box.
constexpr int MinPhotoRectSide = 11;
constexpr std::int32_t MaxCoordinate = 1 << 16;

// Raised by the copying helpers below and caught in LoadInfo/Load. It never passes
// through plug-in code: the plug-in's functions have all returned when it is thrown.
struct TempletFault {
    QString reason;
};

[[noreturn]] void Fail(const QString& reason) {
    throw TempletFault{reason};
}

// Calls a release export when the scope ends, so that every Alloc gets exactly one
// Free on every path.
class FreeOnExit {
public:
    explicit FreeOnExit(TempletFreeFunc free) : free_(free) {}
    ~FreeOnExit() { free_(); }
    FreeOnExit(const FreeOnExit&) = delete;
    FreeOnExit& operator=(const FreeOnExit&) = delete;

private:
    TempletFreeFunc free_;
};

// Hides the progress bar when the load ends, whichever way it ends.
class HideOnExit {
public:
    explicit HideOnExit(IProgressBarPort* bar) : bar_(bar) {}
    ~HideOnExit() {
        if (bar_) {
            bar_->SetVisible(false);
            bar_->Repaint();
        }
    }
    HideOnExit(const HideOnExit&) = delete;
    HideOnExit& operator=(const HideOnExit&) = delete;

private:
    IProgressBarPort* bar_;
};

// A plug-in keeps what it hands out in static data, and each of its Free calls releases
// what the matching Alloc handed out last: two threads in the same plug-in (a preview
// composing while a window reads the catalogue) would free each other's records. Every
// call into any plug-in is made under this one lock. It is recursive because a progress
// bar moved during a load may let the window's events through, and one of them may ask
// for a template's information on the same thread.
std::recursive_mutex& PluginCalls() {
    static std::recursive_mutex lock;
    return lock;
}

struct Exports {
    TempletInfoAllocFunc InfoAlloc = nullptr;
    TempletFreeFunc InfoFree = nullptr;
    TempletPhotoCountFunc PhotoCount = nullptr;
    TempletCoverAllocFunc CoverAlloc = nullptr;
    TempletFreeFunc CoverFree = nullptr;
    TempletBackCoverAllocFunc BackCoverAlloc = nullptr;
    TempletFreeFunc BackCoverFree = nullptr;
    TempletBoxAllocFunc BoxAlloc = nullptr;
    TempletFreeFunc BoxFree = nullptr;
    TempletBoxAllocFunc BoxAAlloc = nullptr;
    TempletFreeFunc BoxAFree = nullptr;
    TempletMusicAllocFunc MusicAlloc = nullptr;
    TempletFreeFunc MusicFree = nullptr;
    TempletPhotoAllocFunc PhotoAlloc = nullptr;
    TempletFreeFunc PhotoFree = nullptr;
};

template <class F> void Resolve(const PluginLibrary& library, const char* name, F& function) {
    void* address = library.Symbol(name);
    if (!address)
        Fail(QStringLiteral("the export \"%1\" is missing").arg(QLatin1String(name)));
    function = reinterpret_cast<F>(address);
}

// An export a plug-in may leave out: null when it is not there.
template <class F> F ResolveOptional(const PluginLibrary& library, const char* name) {
    return reinterpret_cast<F>(library.Symbol(name));
}

// Every export is looked up before any is called, so that a template in the catalogue
// is known to have all it needs for a movie. A template without music of its own may
// leave both music exports out (the album's music, or none, plays with it); one of the
// two without the other is a broken plug-in.
Exports ResolveExports(const PluginLibrary& library) {
    Exports e;
    Resolve(library, "TempletInfoAlloc", e.InfoAlloc);
    Resolve(library, "TempletInfoFree", e.InfoFree);
    Resolve(library, "TempletPhotoCount", e.PhotoCount);
    Resolve(library, "TempletCoverAlloc", e.CoverAlloc);
    Resolve(library, "TempletCoverFree", e.CoverFree);
    Resolve(library, "TempletBackCoverAlloc", e.BackCoverAlloc);
    Resolve(library, "TempletBackCoverFree", e.BackCoverFree);
    Resolve(library, "TempletBoxAlloc", e.BoxAlloc);
    Resolve(library, "TempletBoxFree", e.BoxFree);
    Resolve(library, "TempletBoxAAlloc", e.BoxAAlloc);
    Resolve(library, "TempletBoxAFree", e.BoxAFree);
    e.MusicAlloc = ResolveOptional<TempletMusicAllocFunc>(library, "TempletMusicAlloc");
    e.MusicFree = ResolveOptional<TempletFreeFunc>(library, "TempletMusicFree");
    if (!e.MusicAlloc != !e.MusicFree)
        Fail(QStringLiteral("the export \"%1\" is missing")
                 .arg(QLatin1String(e.MusicAlloc ? "TempletMusicFree" : "TempletMusicAlloc")));
    Resolve(library, "TempletPhotoAlloc", e.PhotoAlloc);
    Resolve(library, "TempletPhotoFree", e.PhotoFree);
    return e;
}

// Far above any interface there will be; a larger number is a broken plug-in.
constexpr std::int32_t MaxInterfaceVersion = 1000;

// The interface version the plug-in was written for: 1 without the version export.
int InterfaceVersionOf(const PluginLibrary& library) {
    const auto version = ResolveOptional<TempletInterfaceVersionFunc>(library, "TempletInterfaceVersion");
    if (!version)
        return 1;
    const std::int32_t number = version();
    if (number < 1 || number > MaxInterfaceVersion)
        Fail(QStringLiteral("TempletInterfaceVersion gave %1").arg(number));
    return number;
}

void Open(PluginLibrary& library, const QString& path) {
    if (!library.Open(path))
        Fail(QStringLiteral("the library does not load (%1)").arg(library.Error()));
}

template <class T> T CopyRecord(const T* record, const QString& what) {
    if (!record)
        Fail(QStringLiteral("%1 handed out no record").arg(what));
    T copy;
    if (!CopyPluginMemory(&copy, record, sizeof(T)))
        Fail(QStringLiteral("%1 handed out an unreadable record").arg(what));
    return copy;
}

// Plug-ins written in C often pad a text with NULs up to a fixed length: the text
// ends at the first NUL. Texts that are not UTF-8 are in the Western code page, as in
// album files of the same age.
QString TextOf(const TempletText& text) {
    const char* chars = reinterpret_cast<const char*>(text.Bytes + 1);
    const auto* end = static_cast<const char*>(std::memchr(chars, 0, text.Bytes[0]));
    const qsizetype length = end ? end - chars : text.Bytes[0];
    return DecodeUtf8OrWindows1252(QByteArrayView(chars, length));
}

TempletText TextFrom(const QString& string) {
    TempletText text{};
    QByteArray bytes = string.toUtf8();
    int length = static_cast<int>(bytes.size());
    if (length > 255) {
        length = 255;
        while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
            --length; // never cut a character in two
    }
    text.Bytes[0] = static_cast<std::uint8_t>(length);
    std::memcpy(text.Bytes + 1, bytes.constData(), static_cast<std::size_t>(length));
    return text;
}

QImage PictureOf(const TempletPicture* picture, const QString& what) {
    TempletPicture stream = CopyRecord(picture, what);
    if (stream.Size == 0 || stream.Size > MaxPictureBytes)
        Fail(QStringLiteral("%1 has a picture of %2 bytes").arg(what).arg(stream.Size));
    QByteArray bytes(static_cast<qsizetype>(stream.Size), Qt::Uninitialized);
    if (!CopyPluginMemory(bytes.data(), stream.Data, static_cast<std::size_t>(stream.Size)))
        Fail(QStringLiteral("the picture of %1 points to unreadable memory").arg(what));
    QString error;
    QImage image = DecodeJpegPicture(bytes, &error);
    if (image.isNull())
        Fail(QStringLiteral("the picture of %1 is %2").arg(what, error));
    return image;
}

// A counted list: the variable holds the address of the first element, and the count
// sits in the 4 bytes before it.
template <class T> std::vector<T> ListOf(const T* const* variable, int limit, const QString& what) {
    const T* first = CopyRecord(variable, what);
    if (!first)
        return {};
    std::int32_t count = 0;
    if (!CopyPluginMemory(&count, reinterpret_cast<const char*>(first) - sizeof(count), sizeof(count)))
        Fail(QStringLiteral("%1 handed out an unreadable list").arg(what));
    if (count < 0 || count > limit)
        Fail(QStringLiteral("%1 handed out a list of %2 items").arg(what).arg(count));
    std::vector<T> items(static_cast<std::size_t>(count));
    if (!CopyPluginMemory(items.data(), first, items.size() * sizeof(T)))
        Fail(QStringLiteral("%1 handed out an unreadable list").arg(what));
    return items;
}

TTempletFont FontOf(const TempletText& name, std::int32_t height, std::uint8_t style, std::uint32_t color) {
    TTempletFont font;
    font.Name = TextOf(name);
    font.Height = height;
    font.Bold = style & TEMPLET_STYLE_BOLD;
    font.Italic = style & TEMPLET_STYLE_ITALIC;
    font.Underline = style & TEMPLET_STYLE_UNDERLINE;
    font.StrikeOut = style & TEMPLET_STYLE_STRIKEOUT;
    font.Color = color;
    return font;
}

// A position on a page. Pages are pictures of a few thousand pixels; anything far
// beyond is no position, and the drawing's arithmetic on it (widths, offsets) would
// overflow.
int Coordinate(std::int32_t value) {
    if (value < -MaxCoordinate || value > MaxCoordinate)
        Fail(QStringLiteral("a position of %1 pixels lies far outside any page").arg(value));
    return value;
}

TTempletRect RectOf(const TempletRect& r) {
    return {Coordinate(r.Left), Coordinate(r.Top), Coordinate(r.Right), Coordinate(r.Bottom)};
}

TPhotoBox BoxOf(const TempletBox& b) {
    return {b.FrameIndex, b.MaskIndex, Coordinate(b.FrameLeft), Coordinate(b.FrameTop), RectOf(b.PhotoRect),
            b.Fill};
}

void CheckBox(const TPhotoBox& box, const TTemplet& templet, const QString& what) {
    const int pictures = static_cast<int>(templet.BoxPictures.size());
    const int masks = static_cast<int>(templet.BoxMasks.size());
    if (box.FrameIndex < 0 || box.FrameIndex >= pictures)
        Fail(QStringLiteral("%1 names frame picture %2 of %3").arg(what).arg(box.FrameIndex).arg(pictures));
    if (box.MaskIndex < 0 || box.MaskIndex >= masks)
        Fail(QStringLiteral("%1 names mask %2 of %3").arg(what).arg(box.MaskIndex).arg(masks));
    if (templet.BoxPictures[box.FrameIndex].size() != templet.BoxMasks[box.MaskIndex].size())
        Fail(QStringLiteral("%1 has a mask of another size than its frame picture").arg(what));
    if (box.PhotoRect.Width() < MinPhotoRectSide || box.PhotoRect.Height() < MinPhotoRectSide)
        Fail(QStringLiteral("%1 has a photo area too small for a photo").arg(what));
}

void Advance(IProgressBarPort* bar) {
    if (bar) {
        bar->SetPosition(bar->Position() + 1);
        bar->Repaint();
    }
}

} // namespace

TTemplet::TTemplet(const QString& tempFolder) : TempFolder(tempFolder) {
    if (!TempFolder.endsWith(QLatin1Char('/')))
        TempFolder += QLatin1Char('/');
}

TTemplet::~TTemplet() = default;

bool TTemplet::LoadInfo(const QString& libraryPath) {
    LibraryPath = libraryPath;
    lastError_.clear();
    const std::lock_guard plugin(PluginCalls());
    try {
        PluginLibrary library;
        Open(library, libraryPath);
        const Exports e = ResolveExports(library);
        const int version = InterfaceVersionOf(library);
        FreeOnExit release(e.InfoFree);
        const TempletInfo info = CopyRecord(e.InfoAlloc(), QStringLiteral("TempletInfoAlloc"));
        QString name = TextOf(info.Name);
        QString creator = TextOf(info.Creator);
        QString description = TextOf(info.Description);
        QImage preview = PictureOf(info.Preview, QStringLiteral("the preview"));
        Name = name;
        Creator = creator;
        Description = description;
        ReleaseDate = info.ReleaseDate;
        Preview = preview;
        InterfaceVersion = version;
        return true;
    } catch (const TempletFault& fault) {
        lastError_ = libraryPath + QStringLiteral(": ") + fault.reason;
    } catch (const std::bad_alloc&) {
        lastError_ = libraryPath + QStringLiteral(": not enough memory");
    }
    return false;
}

bool TTemplet::Load(IProgressBarPort* progressBar) {
    ReleaseLoaded();
    lastError_.clear();
    HideOnExit hide(progressBar);
    const std::lock_guard plugin(PluginCalls());
    try {
        PluginLibrary library;
        Open(library, LibraryPath);
        const Exports e = ResolveExports(library);
        const int version = InterfaceVersionOf(library);

        const std::int32_t photoCount = e.PhotoCount();
        if (photoCount < 0 || photoCount > MaxPhotoPages)
            Fail(QStringLiteral("TempletPhotoCount gave %1 pages").arg(photoCount));
        if (progressBar) {
            progressBar->SetMin(0);
            progressBar->SetMax(photoCount + 5);
            progressBar->SetPosition(0);
            progressBar->SetVisible(true);
            progressBar->Repaint();
        }

        {
            FreeOnExit release(e.CoverFree);
            const TempletCover c = CopyRecord(e.CoverAlloc(), QStringLiteral("TempletCoverAlloc"));
            HasCover = c.HasCover != 0;
            if (HasCover) {
                CoverPicture = PictureOf(c.CoverPicture, QStringLiteral("the cover"));
                CoverInTransition = c.CoverInTransition;
                CoverOutTransition = c.CoverOutTransition;
                CoverTitleRect = RectOf(c.CoverTitleRect);
                CoverTitleFont = FontOf(c.CoverTitleFontName, c.CoverTitleFontHeight, c.CoverTitleFontStyle,
                                        c.CoverTitleFontColor);
                CoverTitleShadow = c.CoverTitleShadow;
                CoverTitleEffect = c.CoverTitleEffect;
                CoverDescRect = RectOf(c.CoverDescRect);
                CoverDescFont = FontOf(c.CoverDescFontName, c.CoverDescFontHeight, c.CoverDescFontStyle,
                                       c.CoverDescFontColor);
                CoverDescShadow = c.CoverDescShadow;
                CoverDescEffect = c.CoverDescEffect;
            }
        }
        Advance(progressBar);

        {
            FreeOnExit release(e.BackCoverFree);
            const TempletBackCover b =
                CopyRecord(e.BackCoverAlloc(), QStringLiteral("TempletBackCoverAlloc"));
            HasBackCover = b.HasBackCover != 0;
            if (HasBackCover) {
                BackCoverPicture = PictureOf(b.BackCoverPicture, QStringLiteral("the back cover"));
                BackCoverSeconds = b.BackCoverSeconds;
                BackCoverRect = RectOf(b.BackCoverRect);
                BackCoverFont = FontOf(b.BackCoverFontName, b.BackCoverFontHeight, b.BackCoverFontStyle,
                                       b.BackCoverFontColor);
                BackCoverShadow = b.BackCoverShadow;
                BackCoverEffect = b.BackCoverEffect;
            }
        }
        Advance(progressBar);

        {
            FreeOnExit release(e.BoxFree);
            const auto list = ListOf(e.BoxAlloc(), MaxBoxPictures, QStringLiteral("TempletBoxAlloc"));
            for (std::size_t i = 0; i < list.size(); ++i)
                BoxPictures.push_back(PictureOf(list[i], QStringLiteral("frame picture %1").arg(i)));
        }
        Advance(progressBar);

        {
            FreeOnExit release(e.BoxAFree);
            const auto list = ListOf(e.BoxAAlloc(), MaxBoxPictures, QStringLiteral("TempletBoxAAlloc"));
            for (std::size_t i = 0; i < list.size(); ++i)
                BoxMasks.push_back(PictureOf(list[i], QStringLiteral("mask %1").arg(i)));
        }
        Advance(progressBar);

        if (e.MusicAlloc) {
            const TempletText folder = TextFrom(TempFolder);
            FreeOnExit release(e.MusicFree);
            const auto list =
                ListOf(e.MusicAlloc(&folder), MaxMusicFiles, QStringLiteral("TempletMusicAlloc"));
            for (std::size_t i = 0; i < list.size(); ++i) {
                QString path = TextOf(list[i]);
                if (path.isEmpty())
                    Fail(QStringLiteral("music file %1 has no path").arg(i));
                MusicFiles.append(path);
            }
        }
        Advance(progressBar);

        for (std::int32_t i = 0; i < photoCount; ++i) {
            FreeOnExit release(e.PhotoFree);
            const QString what = QStringLiteral("photo page %1").arg(i);
            const TempletPhoto p = CopyRecord(e.PhotoAlloc(i), what);
            auto page = std::make_unique<TPhotoTemplet>();
            page->NextTransition = p.NextTransition;
            page->FrameEffect = p.FrameEffect;
            page->TitleRect = RectOf(p.TitleRect);
            page->TitleFont = FontOf(p.TitleFontName, p.TitleFontHeight, p.TitleFontStyle, p.TitleFontColor);
            page->TitleShadow = p.TitleShadow;
            page->TitleEffect = p.TitleEffect;
            page->DescRect = RectOf(p.DescRect);
            page->DescFont = FontOf(p.DescFontName, p.DescFontHeight, p.DescFontStyle, p.DescFontColor);
            page->DescShadow = p.DescShadow;
            page->DescEffect = p.DescEffect;
            page->LandscapeBox = BoxOf(p.LandscapeBox);
            page->PortraitBox = BoxOf(p.PortraitBox);
            CheckBox(page->LandscapeBox, *this, what + QStringLiteral(" landscape box"));
            CheckBox(page->PortraitBox, *this, what + QStringLiteral(" portrait box"));
            page->Background = PictureOf(p.Background, what);
            Photos.push_back(std::move(page));
            Advance(progressBar);
        }
        InterfaceVersion = version;
        loaded_ = true;
        return true;
    } catch (const TempletFault& fault) {
        lastError_ = LibraryPath + QStringLiteral(": ") + fault.reason;
    } catch (const std::bad_alloc&) {
        lastError_ = LibraryPath + QStringLiteral(": not enough memory");
    }
    ReleaseLoaded();
    return false;
}

void TTemplet::ReleaseLoaded() {
    loaded_ = false;
    HasCover = false;
    CoverPicture = QImage();
    CoverInTransition = CoverOutTransition = 0;
    CoverTitleRect = CoverDescRect = TTempletRect();
    CoverTitleFont.reset();
    CoverDescFont.reset();
    CoverTitleShadow = CoverTitleEffect = CoverDescShadow = CoverDescEffect = 0;
    HasBackCover = false;
    BackCoverPicture = QImage();
    BackCoverSeconds = 0;
    BackCoverRect = TTempletRect();
    BackCoverFont.reset();
    BackCoverShadow = BackCoverEffect = 0;
    BoxPictures.clear();
    BoxMasks.clear();
    MusicFiles.clear();
    Photos.clear();
    CurrentPhoto = -1;
}

const QImage& TTemplet::BoxPicture(int index) const {
    static const QImage none;
    return index >= 0 && index < static_cast<int>(BoxPictures.size()) ? BoxPictures[index] : none;
}

const QImage& TTemplet::BoxMask(int index) const {
    static const QImage none;
    return index >= 0 && index < static_cast<int>(BoxMasks.size()) ? BoxMasks[index] : none;
}

QString TTemplet::MusicFile(int index) const {
    return MusicFiles.value(index);
}

const TPhotoTemplet* TTemplet::Photo(int index) const {
    return index >= 0 && index < PhotoCount() ? Photos[index].get() : nullptr;
}

int TTemplet::FirstPhoto() {
    CurrentPhoto = Photos.empty() ? -1 : 0;
    return CurrentPhoto;
}

int TTemplet::NextPhoto() {
    if (Photos.empty())
        CurrentPhoto = -1;
    else
        CurrentPhoto = (CurrentPhoto + 1) % PhotoCount();
    return CurrentPhoto;
}
