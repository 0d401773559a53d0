#pragma once
#include "templet/templet.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class IProgressBarPort;

// The catalogue of installed templates: every "act_*.so" in the template folder whose
// information reads cleanly. Plug-ins that fail are left out, each with a message
// naming the file and the reason.
class TTemplets {
public:
    // templetFolder ends with "/" (it is joined to the file names as it stands);
    // progressBar may be null.
    void Search(const QString& templetFolder, const QString& tempFolder, IProgressBarPort* progressBar);
    int Count() const { return static_cast<int>(items_.size()); }
    // The template at index, or null outside 0..Count()-1.
    TTemplet* Items(int index) const;
    // "<file>: <reason>" for each plug-in the last search left out.
    QStringList Refused() const { return refused_; }

private:
    std::vector<std::unique_ptr<TTemplet>> items_;
    QStringList refused_;
};
