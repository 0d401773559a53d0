#pragma once
#include "templet/photo_templet.h"
#include "templet/templet_font.h"
#include "templet/templet_rect.h"
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class IProgressBarPort;

// One installed template plug-in. LoadInfo reads what the catalogue shows; Load reads
// the whole template for a movie. The library is loaded only during those two calls.
class TTemplet {
public:
    // tempFolder: where the plug-in writes its music; "/" is appended when missing.
    explicit TTemplet(const QString& tempFolder);
    ~TTemplet();
    TTemplet(const TTemplet&) = delete;
    TTemplet& operator=(const TTemplet&) = delete;

    // Reads name, creator, date, description and preview. False, with the reason in
    // LastError(), for a library that does not load, lacks one of the exports, or
    // hands out a broken information record or preview.
    bool LoadInfo(const QString& libraryPath);
    // Reads the whole template, moving the bar (may be null) one step per part. False,
    // with the reason in LastError(), when the plug-in hands out anything broken; the
    // template then holds no loaded parts. A second Load replaces the first.
    bool Load(IProgressBarPort* progressBar);
    bool IsLoaded() const { return loaded_; }
    // Redraws the loaded template for a frame of this size: its pictures scaled smoothly
    // to the frame (cover, back cover, page backgrounds; box pictures with the first
    // page), and its places, boxes and fonts with them. Nothing without a loaded template.
    // pixelStretch widens the letters for a frame whose pixels are shown narrower than
    // high (TTempletFont::Stretch); 1 for square pixels.
    void ScaleTo(QSize frame, double pixelStretch = 1.0);
    // "<file>: <reason>" of the last failed LoadInfo or Load; empty after success.
    QString LastError() const { return lastError_; }

    const QImage& BoxPicture(int index) const;
    const QImage& BoxMask(int index) const;
    int MusicCount() const { return static_cast<int>(MusicFiles.size()); }
    QString MusicFile(int index) const;
    int PhotoCount() const { return static_cast<int>(Photos.size()); }
    // The photo page at index; null when there is no such page.
    const TPhotoTemplet* Photo(int index) const;
    // The first page for the album's first photo: 0, or -1 without pages.
    int FirstPhoto();
    // The page for the next photo, starting again at 0 after the last; -1 without pages.
    int NextPhoto();

    // Information.
    QString LibraryPath;
    QString TempFolder;
    QString Name;
    QString Creator;
    QString Description;
    double ReleaseDate = 0;
    QImage Preview;
    // The version of the plug-in interface the template was written for: 1 for one
    // without the version export. Optional parts of later versions are used only where
    // the template has them.
    int InterfaceVersion = 1;

    // Cover; the fonts exist only when HasCover.
    bool HasCover = false;
    QImage CoverPicture;
    int CoverInTransition = 0;
    int CoverOutTransition = 0;
    TTempletRect CoverTitleRect;
    std::optional<TTempletFont> CoverTitleFont;
    int CoverTitleShadow = 0;
    int CoverTitleEffect = 0;
    TTempletRect CoverDescRect;
    std::optional<TTempletFont> CoverDescFont;
    int CoverDescShadow = 0;
    int CoverDescEffect = 0;

    // Back cover; the font exists only when HasBackCover.
    bool HasBackCover = false;
    QImage BackCoverPicture;
    int BackCoverSeconds = 0;
    TTempletRect BackCoverRect;
    std::optional<TTempletFont> BackCoverFont;
    int BackCoverShadow = 0;
    int BackCoverEffect = 0;

    std::vector<QImage> BoxPictures;
    std::vector<QImage> BoxMasks;
    QStringList MusicFiles;
    std::vector<std::unique_ptr<TPhotoTemplet>> Photos;
    int CurrentPhoto = -1;

private:
    void ReleaseLoaded();

    bool loaded_ = false;
    QString lastError_;
};
