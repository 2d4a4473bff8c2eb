#pragma once
// A WorkArea double for the tests of work forms: keeps every form it is given and
// records the captions of the tabs removed.
#include "kit/WorkArea.h"

#include <QStringList>

class RecordingWorkArea : public WorkArea {
public:
    QStringList opened;
    QStringList shown;
    QStringList removed;

    QWidget *OpenWorkForm(QWidget *form, const QString &caption) override
    {
        opened << caption;
        return form;
    }
    void ShowFormTab(const QString &caption) override { shown << caption; }
    void RemoveFormTab(const QString &caption) override { removed << caption; }
};
