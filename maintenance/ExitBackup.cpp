/*
 * Runs the automatic backup when the program exits and returns whether exit may go on: true when
 * the backup is done or not due, otherwise the user's answer to whether to quit anyway.
 */
#include "maintenance/ExitBackup.h"

#include "backup/DBMaintenance.h"
#include "kit/Dialogs.h"
#include "maintenance/DatabaseForm.h"
#include "maintenance/WorkProgress.h"

bool BackUpAtExit(TDataConnect &data, Dialogs &dialogs, QWidget *window)
{
    DBMaintenance maintenance(data);
    RunWithProgress(maintenance, window, QStringLiteral("正在自动备份数据……"));
    const DBMaintenance::Result result = maintenance.AutoBackup(maintenance.AutoBackupConfig());
    if (result.outcome == DBMaintenance::Outcome::Done || result.outcome == DBMaintenance::Outcome::NotDue)
        return true;
    const QString message = TfrmDB::BackupMessage(result).text;
    const QString why = result.detail.isEmpty() ? message : message + u"（" + result.detail + u"）";
    // The failure text comes from the form's backup message, with any detail in brackets after it.
    return dialogs.Question(window, u"自动备份没有成功：" + why + u"\n仍要退出吗？", QStringLiteral("提示"));
}
