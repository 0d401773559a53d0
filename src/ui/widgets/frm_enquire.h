#pragma once
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class TImageButton;

// Answer codes of the confirmation dialog.
enum EnquireAnswer {
    AnswerNone = 0, // closed from the title bar
    AnswerOK = 1,
    AnswerClose = 2,
    AnswerYes = 3,
    AnswerYesAll = 4,
    AnswerNo = 5,
    AnswerNoAll = 6,
    AnswerCancel = 7,
    AnswerRetry = 8,
    AnswerIgnore = 9,
    AnswerIgnoreAll = 10,
    AnswerAbort = 11,
};

// One answer button of a question whose buttons say in their own words what they do:
// the button of an answer code, showing the caption.
struct EnquireChoice {
    int answer;
    QString caption;
};

// The one modal dialog that carries every message and question: a message beside one
// of three icons, above one centred row of answer buttons chosen by a button set.
class TfrmEnquire : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEnquire(QWidget* parent = nullptr);
    ~TfrmEnquire() override;

    // The dialog ShowEnquire uses: the most recently created one still alive.
    static TfrmEnquire* Instance();

    QLabel* labInf = nullptr;
    QLabel* panIconError = nullptr;
    QLabel* panIconQues = nullptr;
    QLabel* panIconInf = nullptr;
    TImageButton* btnYes = nullptr;
    TImageButton* btnYesAll = nullptr;
    TImageButton* btnNo = nullptr;
    TImageButton* btnNoAll = nullptr;
    TImageButton* btnCancel = nullptr;
    TImageButton* btnRetry = nullptr;
    TImageButton* btnIgnore = nullptr;
    TImageButton* btnIgnoreAll = nullptr;
    TImageButton* btnOK = nullptr;
    TImageButton* btnClose = nullptr;
    TImageButton* btnAbort = nullptr;

    int IconKind = 0;
    int ButtonSet = 0;
    int LeftOffset = 0;
    int ButtonTop = 270;
    int SmallGap = 10;
    int LargeGap = 18;
    int Answer = AnswerNone;

    // Sets the message, the icon and the buttons, shows the dialog modally and answers
    // the code of the button pressed (0 when it was closed from the title bar). The
    // button of focusAnswer has the keyboard when it is in the set; otherwise the first.
    int Enquire(const QString& message, int buttonSet, int icon, int focusAnswer = AnswerNone);
    // The same with the caller's own row of buttons: each choice's button, left to right,
    // showing its caption for this one question.
    int Enquire(const QString& message, const QList<EnquireChoice>& choices, int icon,
                int focusAnswer = AnswerNone);

    void SetMessage(const QString& message);
    void SetIcon(int icon);
    void SetButtons(int buttonSet);
    // Shows the choices' buttons with their captions; ButtonSet becomes ChoiceSet.
    void SetChoices(const QList<EnquireChoice>& choices);
    static constexpr int ChoiceSet = -1;
    void ResetLayout();

    // The button that answers a code; null for 0 and unknown codes.
    TImageButton* ButtonFor(int answer) const;
    // The buttons of the current set, left to right.
    QList<TImageButton*> ShownButtons() const;

    void btnYesClick();
    void btnYesAllClick();
    void btnNoClick();
    void btnNoAllClick();
    void btnCancelClick();
    void btnRetryClick();
    void btnIgnoreClick();
    void btnIgnoreAllClick();
    void btnOKClick();
    void btnCloseClick();
    void btnAbortClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Place {
        TImageButton* button;
        int gapAfter;
    };
    void PlaceRow(const QList<Place>& row);
    int Ask(const QString& message, int icon, int focusAnswer);
    // Gives every button back its own caption and width.
    void RestoreCaptions();
    void Answered(int code);
    TImageButton* MakeButton(const QString& caption, int width, void (TfrmEnquire::*handler)());
    QList<TImageButton*> allButtons_;
    QList<QPair<QString, int>> ownCaptions_; // caption and width of each of allButtons_
    QList<TImageButton*> shownButtons_;
    int grow_ = 0; // extra height for a long message
};

// Shows a message or question in the program's confirmation dialog and answers the code
// of the button pressed. Button sets 0 to 9, icons 0 error, 1 question, 2 information.
// focusAnswer names the button that Enter presses (a question whose safe answer is not
// the first button); by default the first button has the keyboard.
int ShowEnquire(const QString& message, int buttonSet, int icon, int focusAnswer = AnswerNone);
// The same with buttons of the caller's own captions, for a question whose answers the
// plain Yes and No would not explain.
int ShowEnquire(const QString& message, const QList<EnquireChoice>& choices, int icon,
                int focusAnswer = AnswerNone);
