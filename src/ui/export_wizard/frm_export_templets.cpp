// The wizard's template page: the catalogue searched once per wizard, its thumbnails,
// and which template the export uses.
#include "app/paths.h"
#include "templet/templet.h"
#include "templet/templets.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/ports/qt_progress_bar_port.h"
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

void TfrmExport::LoadTemplets() {
    QPushButton* const buttons[] = {btnDownloadTemplets, btnStep4Cancel, btnStep4Back, btnSetp4Next};
    if (!Templets) {
        loading_ = true;
        for (QPushButton* b : buttons)
            b->setEnabled(false);
        grpInformation->hide();
        repaint();
        pgbLoadTemplet->setValue(pgbLoadTemplet->minimum());
        grpLoadTemplet->show();
        Templets = std::make_unique<TTemplets>();
        QtProgressBarPort bar(pgbLoadTemplet, true);
        Templets->Search(JoinPath(TempletFolder, QString()), TempFolder, &bar);
        grpLoadTemplet->hide();
        repaint();
        grpInformation->show();
        for (QPushButton* b : buttons)
            b->setEnabled(true);
        loading_ = false;
    }
    FillTempletList();
    // Plug-ins that were left out are told once per run, with their reasons; so is a
    // catalogue without any template.
    if (!refusedShown_ && (!Templets->Refused().isEmpty() || Templets->Count() == 0)) {
        refusedShown_ = true;
        QString text;
        if (!Templets->Refused().isEmpty())
            text = QStringLiteral("These template plug-ins can not be used:\r\n") +
                   Templets->Refused().join(QStringLiteral("\r\n"));
        if (Templets->Count() == 0)
            text += (text.isEmpty() ? QString() : QStringLiteral("\r\n")) + QString::fromLatin1(NoTempletText);
        ShowEnquire(text, 1, Templets->Count() == 0 ? EnquireIconError : EnquireIconInformation);
    }
}

void TfrmExport::FillTempletList() {
    const QSignalBlocker quiet(lstTemplets);
    lstTemplets->clear();
    for (int i = 0; i < Templets->Count(); ++i) {
        const TTemplet* templet = Templets->Items(i);
        QPixmap thumb(100, 75);
        thumb.fill(Qt::black);
        if (!templet->Preview.isNull()) {
            QPainter painter(&thumb);
            const QImage scaled =
                templet->Preview.scaled(thumb.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage((thumb.width() - scaled.width()) / 2, (thumb.height() - scaled.height()) / 2,
                              scaled);
        }
        auto* item = new QListWidgetItem(QIcon(thumb), templet->Name, lstTemplets);
        item->setToolTip(templet->Name);
        lstTemplets->update();
    }
    if (lstTemplets->count() > 0) {
        lstTemplets->setCurrentRow(0);
        lstTemplets->item(0)->setSelected(true);
    }
    lstTempletsImageSelect();
}

namespace {
// The row of the selected thumbnail; -1 when none is selected (a Ctrl+click takes the
// selection away and leaves the current row where it was).
int SelectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}
} // namespace

void TfrmExport::lstTempletsImageSelect() {
    const int row = SelectedRow(lstTemplets);
    ShowTemplet(row);
    if (Templets && Templets->Count() == 0)
        edtTempletDescription->setPlainText(QString::fromLatin1(NoTempletText));
    // Without a template the export has nothing to make its movie with.
    btnSetp4Next->setEnabled(row >= 0 && !loading_);
}

TTemplet* TfrmExport::SelectedTemplet() const {
    return Templets ? Templets->Items(SelectedRow(lstTemplets)) : nullptr;
}
