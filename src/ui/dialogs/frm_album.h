#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class TAlbum;
class TIconList;

// The album dialog: name, creator, description and icon of a new album (create mode) or
// of an existing one (property mode). Callers set the mode (and in property mode the
// album) before every showing and read the getters after it closes.
class TfrmAlbum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbum(QWidget* parent = nullptr);
    ~TfrmAlbum() override;

    QLineEdit* edtName = nullptr;
    QLineEdit* edtCreator = nullptr;
    QPlainTextEdit* memDescription = nullptr;
    QWidget* palIconList = nullptr;
    QScrollBar* scbList = nullptr;
    // The album's music, in playing order: each file with its length.
    QListWidget* lstMusic = nullptr;
    QPushButton* btnMusicAdd = nullptr;
    QPushButton* btnMusicRemove = nullptr;
    QPushButton* btnMusicUp = nullptr;
    QPushButton* btnMusicDown = nullptr;
    QCheckBox* chkAddPhotoNow = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnCancel = nullptr;

    bool PropertyMode = false;
    TAlbum* Album = nullptr; // the album edited in property mode, not owned
    bool Accepted = false;
    std::unique_ptr<TIconList> IconList; // built on the first paint

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    QString GetAlbumName() const;
    QString GetCreator() const;
    QString GetDescription() const;
    int GetIconIndex() const;
    bool GetAddPhotoNow() const;
    // The music files of the list, full paths in order.
    QStringList GetMusicFiles() const;
    // Where "Add..." asks for music files; tests put their answer here instead of a file
    // dialog. (folder to start in) -> chosen files.
    std::function<QStringList(const QString& folder)> AskMusicFiles;

    void FormShow();
    void FormPaint();
    void btnCreateClick();
    void btnCancelClick();
    void btnMusicAddClick();
    void btnMusicRemoveClick();
    void btnMusicUpClick();
    void btnMusicDownClick();
    // Adds one music file to the end of the list. Its length is read off the user-interface
    // thread (a long or slow file must not stall the window) and shown when known; a file
    // that turns out not to decode is then taken out again with a message naming it.
    void AddMusicFile(const QString& file);
    // Whether some line of the music list still waits for its file's length.
    bool ReadingMusic() const;
    // Applies PropertyMode and Album to the fields, the chooser and the buttons.
    void ApplyMode();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormMouseWheel(QWheelEvent* event);
    void BuildMusicList();
    void ShowMusic(const QStringList& files);
    void MoveMusic(int by);
    void UpdateMusicButtons();
    // Reads the length of the line's file on a worker; refuse: take the line out if the
    // file does not decode (else it stays, marked as not playable).
    void ReadMusicLength(QListWidgetItem* item, bool refuse);
    void MusicLengthRead(quint64 read, bool played, double seconds, const QString& why, bool refuse);
    // Music lengths still being read find no dialog to hand their result to.
    void StopMusicReads();
    // What the workers hand their results to; cut off when the dialog goes.
    struct MusicReads;
    std::shared_ptr<MusicReads> musicReads_;
    quint64 lastMusicRead_ = 0;
    QLabel* labName_ = nullptr;
    QLabel* labCreator_ = nullptr;
    QLabel* labDescription_ = nullptr;
    int wheelTurned_ = 0; // part of a notch turned so far (touchpads send small steps)
};
