// The registry of cheque types against what it names: every type has an entry form,
// a shipped template and a layout that agrees on the bank line code, and no two types
// share the text or caption by which they are stored and opened.
#include "core/ChequeTypes.h"
#include "entry/ChequeForm.h"
#include "entry/EntryForms.h"
#include "printing/ChequeLayouts.h"
#include "testing/RecordingDialogs.h"
#include "testing/RecordingWorkArea.h"
#include "testing/TestDatabase.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

class tst_ChequeTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyTypeHasItsFormAndLayout_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < ChequeTypes::All().size(); ++i)
            QTest::newRow(qPrintable(ChequeTypes::All().at(i).caption)) << i;
    }
    void everyTypeHasItsFormAndLayout()
    {
        QFETCH(int, index);
        const ChequeType &type = ChequeTypes::All().at(index);
        QCOMPARE(ChequeTypes::Find(type.type), &type);

        TestDatabase db;
        RecordingDialogs dialogs;
        RecordingWorkArea workArea;
        Session session;
        Services services{db.data, dialogs, workArea, session};
        std::unique_ptr<TChequeForm> form(CreateEntryForm(type, services, nullptr));
        QVERIFY(form);
        QCOMPARE(&form->Kind(), &type);
        QCOMPARE(form->objectName(), type.form);
        QCOMPARE(form->windowTitle(), type.caption);
        QCOMPARE(form->findChild<QWidget *>(QStringLiteral("edtLineCode")) != nullptr, type.hasLineCode);

        // The template is shipped into print/ under the name the registry gives.
        QVERIFY(type.layoutFile.startsWith(u"print/"));
        QVERIFY2(QFileInfo::exists(QStringLiteral(CHEQUE_TEMPLATES_DIR "/") + QFileInfo(type.layoutFile).fileName()),
                 qPrintable(type.layoutFile));
        // The printed row has the line code only where the layout prints it.
        const ChequeLayouts::Layout *layout = nullptr;
        for (auto kind : {ChequeLayouts::Kind::Transfer, ChequeLayouts::Kind::Cash})
            if (ChequeLayouts::ForKind(kind).chequeType == type.type)
                layout = &ChequeLayouts::ForKind(kind);
        QVERIFY(layout);
        QCOMPARE(layout->templateFile, type.layoutFile);
        bool printsLineCode = false;
        for (const ReportObject &object : layout->report.pages.first().objects)
            printsLineCode |= object.dataField == u"行号";
        QCOMPARE(printsLineCode, type.hasLineCode);
    }

    void typesAreToldApart()
    {
        // The work area finds a form by its caption and the query a row's form by its text.
        QSet<QString> types, captions, items;
        for (const ChequeType &type : ChequeTypes::All()) {
            types << type.type;
            captions << type.caption;
            items << type.navItem;
        }
        QCOMPARE(types.size(), ChequeTypes::All().size());
        QCOMPARE(captions.size(), ChequeTypes::All().size());
        QCOMPARE(items.size(), ChequeTypes::All().size());
        QVERIFY(!ChequeTypes::Find(QStringLiteral("其他支票")));
        QCOMPARE(&ChequeTypes::PrintedAs(QStringLiteral("其他支票")), &ChequeTypes::Transfer());
    }
};

QTEST_MAIN(tst_ChequeTypes)
#include "tst_chequetypes.moc"
