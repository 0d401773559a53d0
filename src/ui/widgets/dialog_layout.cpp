/*
 * Places labels, buttons and a white header band on fixed-size dialogs, and keeps a folder tree's
 * current row in view while its model fills in. The tree part shares one dynamic property on the
 * tree: FollowCurrent sets it for two seconds, the model signals hooked by KeepCurrentInView
 * scroll while it is set, and a press or wheel in the viewport clears it.
 */
#include "ui/widgets/dialog_layout.h"
#include "app/paths.h"
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

// The label is as wide as its text plus 2 and is centred on the field's first 24 pixels. Example:
// a field at (200, 50), 30 high, and a label 16 high whose text measures 58 lands at (130, 54).
void PlaceLabelLeftOf(QLabel* label, QWidget* field) {
    label->adjustSize();
    const int width = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    label->resize(width, label->height());
    label->move(field->x() - width - 10, field->y() + (std::min(field->height(), 24) - label->height()) / 2);
}

// Does nothing while the window has no screen; the size at the time of the call is used, so a
// later resize leaves it off centre.
void CentreOnDesktop(QWidget* window) {
    if (QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() -
                     QPoint(window->width() / 2, window->height() / 2));
}

QPushButton* MakeDialogButton(const QString& caption, QWidget* parent, int left, int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, width, 28);
    button->setAutoDefault(false);
    return button;
}

QWidget* MakeDialogHeader(QWidget* parent, int width, const QString& title, const QString& line) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("palHeader"));
    header->setGeometry(0, 0, width, 58);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    header->setStyleSheet(
        QStringLiteral("QWidget#palHeader { background: #ffffff; border-bottom: 1px solid #336699; }"));
    auto* labTitle = new QLabel(title, header);
    QFont font = labTitle->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    labTitle->setFont(font);
    labTitle->setStyleSheet(QStringLiteral("color: #336699; background: transparent;"));
    labTitle->move(16, 8);
    labTitle->adjustSize();
    auto* labLine = new QLabel(line, header);
    labLine->setStyleSheet(QStringLiteral("color: #1c3452; background: transparent;"));
    labLine->move(32, 34);
    labLine->adjustSize();
    return header;
}

namespace {
const char* const kFollow = "pictavoFollowCurrent";

void ShowCurrent(QTreeView* tree) {
    if (tree->property(kFollow).toBool() && tree->currentIndex().isValid())
        tree->scrollTo(tree->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// Any mouse press or wheel turn in the viewport ends following; the event itself still goes on to
// the tree.
class StopFollowing : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
            parent()->setProperty(kFollow, false);
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void KeepCurrentInView(QTreeView* tree, QFileSystemModel* model) {
    // Scrolling waits on a zero-delay timer so it runs after the view has taken in the new rows.
    const auto follow = [tree] { QTimer::singleShot(0, tree, [tree] { ShowCurrent(tree); }); };
    QObject::connect(model, &QFileSystemModel::directoryLoaded, tree, follow);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, follow);
    tree->viewport()->installEventFilter(new StopFollowing(tree));
}

void FollowCurrent(QTreeView* tree) {
    tree->setProperty(kFollow, true);
    QTimer::singleShot(0, tree, [tree] { ShowCurrent(tree); });
    // Following ends after two seconds at the latest; a timer left from an earlier call also
    // clears it early for a later one.
    QTimer::singleShot(2000, tree, [tree] { tree->setProperty(kFollow, false); });
}
