#pragma once
#include <QDialog>
#include <memory>

class QLabel;
class TImageButton;
class TInitThread;
class TOptions;
class QtLabelPort;

// The start-up splash: a picture and two status lines while the start-up worker sets
// the constants and loads the options, then the welcome texts and an enabled Close.
// It cannot be closed while the worker runs, so nobody reads half-loaded options.
class TfrmInit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInit(QWidget* parent = nullptr);
    ~TfrmInit() override;

    QLabel* imgSplash = nullptr;
    QLabel* labTitle = nullptr;
    QLabel* labContent = nullptr;
    TImageButton* btnClose = nullptr;

    // Given by the main window before the splash is shown; not owned.
    TOptions* Options = nullptr;
    QWidget* MainWindow = nullptr;

    TInitThread* Worker() const { return worker_; }
    // True once the worker has ended and the welcome texts are shown.
    bool WorkDone() const { return done_; }

    void InitThreadDone();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    void FormShow();
    std::unique_ptr<QtLabelPort> titlePort_;
    std::unique_ptr<QtLabelPort> contentPort_;
    TInitThread* worker_ = nullptr;
    bool done_ = false;
};
