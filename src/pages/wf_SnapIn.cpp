#include "wf_SnapIn.h"

#include "c_BwGroupBox.h"

#include <QVBoxLayout>

Tfr_SnapIn::Tfr_SnapIn(QWidget *parent)
    : QFrame(parent), grp_OptConfig(new TBwGroupBox(tr("OPT <optname> configuration"), this))
{
    setObjectName(QStringLiteral("fr_SnapIn"));
    grp_OptConfig->setObjectName(QStringLiteral("grp_OptConfig"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grp_OptConfig);
}
