// Cashier journeys through the main window and its work forms with real message boxes:
// keys and clicks go the way the platform delivers them (focus changes, shortcuts, default
// buttons, modal boxes), and each journey checks what is stored and where the next key
// would land.
#include "app/MainWindow.h"
#include "core/AppEnvironment.h"
#include "data/ChequeLog.h"
#include "entry/EntryForms.h"
#include "entry/TransferChequeForm.h"
#include "query/ChequeListModel.h"
#include "query/QueryForm.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Answers the message boxes as they come up, each with the next key of the script sent to
// the box's focused button, as the cashier's finger does; keeps the text of every box. A text
// asked for (the void reason) is entered from its own script and confirmed with Enter.
class BoxAnswers : public QObject {
public:
    BoxAnswers()
    {
        connect(&poll_, &QTimer::timeout, this, &BoxAnswers::answer);
        poll_.start(5);
    }
    void Expect(std::initializer_list<Qt::Key> keys) { keys_ << keys; }
    void ExpectText(const QString &text) { typed_ << text; }

    QStringList texts;

private:
    void answer()
    {
        if (auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            if (!input->isVisible() || input == answeredInput_)
                return;
            answeredInput_ = input;
            if (typed_.isEmpty())
                qFatal("unexpected question: %s", qPrintable(input->labelText()));
            // Chinese comes through an input method, which key events cannot stand in for.
            auto *field = input->findChild<QLineEdit *>();
            field->insert(typed_.takeFirst());
            QTest::keyClick(field, Qt::Key_Return);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_)
            return;
        answered_ = box;
        texts << box->text();
        if (keys_.isEmpty())
            qFatal("unexpected message box: %s", qPrintable(box->text()));
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(target, keys_.takeFirst());
    }

    QList<Qt::Key> keys_;
    QStringList typed_;
    QTimer poll_;
    QPointer<QMessageBox> answered_;
    QPointer<QInputDialog> answeredInput_;
};

// The cheque pipeline of the forms: what the cashier asked for, with a print logged as a
// real print is.
class LoggedPrinting : public QObject, public ChequePrinting {
public:
    struct Call {
        ChequeAction action;
        qint64 id;
    };
    static inline QList<Call> calls;

    LoggedPrinting(Services &services, QObject *owner)
        : QObject(owner)
        , services_(services)
    {
    }
    void Run(ChequeAction action, qint64 chequeId, const QString &, QWidget *) override
    {
        calls.append({action, chequeId});
        if (action == ChequeAction::Print)
            ChequeLog(services_.data)
                .RecordPrint(chequeId, services_.session.CurrentUserName, QStringLiteral("打印机"));
    }
    QuietPrint PrintQuietly(qint64, const QString &, QWidget *) override { return {QStringLiteral("打印机"), {}}; }

private:
    Services &services_;
};

struct Cheque {
    QString number, bank, account, payee, amount, purpose, password, lineCode, info;
};

const Cheque first{QStringLiteral("10503321"),
                   QStringLiteral("中国建设银行北京朝阳支行"),
                   QStringLiteral("11001018800053012345"),
                   QStringLiteral("北京华东建材有限公司"),
                   QStringLiteral("1234.5"),
                   QStringLiteral("货款"),
                   QStringLiteral("1234567890123456"),
                   QStringLiteral("105100000017"),
                   QStringLiteral("合同尾款")};
const Cheque second{QStringLiteral("10503322"), QStringLiteral("建行东城支行"), QStringLiteral("6222001"),
                    QStringLiteral("甲公司"),   QStringLiteral("88"),           QStringLiteral("差旅"),
                    QStringLiteral("9876"),     QStringLiteral("105100000018"), QStringLiteral("第二张")};

// Typed characters to whatever has the focus (QTest's own key clicks carry Latin-1 only).
void typeText(const QString &text)
{
    for (QChar c : text) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    QCoreApplication::processEvents();
}

} // namespace

class TestJourneys : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    QtDialogs dialogs;
    Session session{QStringLiteral("1"), QStringLiteral("操作员甲")};
    FormRegistry registry;
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<BoxAnswers> boxes;
    QPointer<TChequeForm> form;

    // The main window as the program starts it, the entry form of the kind in front.
    void open(bool transfer)
    {
        window = std::make_unique<TfrmMain>(db->data, dialogs, session, registry);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const ChequeType &type = transfer ? ChequeTypes::Transfer() : ChequeTypes::Cash();
        form = qobject_cast<TChequeForm *>(window->OpenNavForm(type.caption));
        QVERIFY(form);
    }
    bool transfer() const { return qobject_cast<TForm2 *>(form.data()); }
    QString amountBoxName() const
    {
        return transfer() ? QStringLiteral("edtMoneyWCHS") : QStringLiteral("edtMoneyCHS");
    }
    // The form's control that has the keyboard (an editable combo box for its line edit).
    QString focused() const
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->parentWidget() == form.data())
                return w->objectName();
        return QStringLiteral("(outside the form)");
    }
    QLineEdit *edit(const QString &name) const { return form->findChild<QLineEdit *>(name); }
    // Lets queued messages come up and the window settle after a box closed.
    void settle() { QTest::qWait(50); }

    // Types the cheque field by field with Enter, as the cashier does, from the number box
    // to the memo, which keeps its Enter.
    void typeCheque(const Cheque &c)
    {
        QCOMPARE(focused(), QStringLiteral("edtNoteCode"));
        QStringList fields{c.number, c.bank, c.account, QString(), c.payee, c.amount, c.purpose, c.password};
        if (transfer())
            fields << c.lineCode;
        // Each field's text selected first, so that the cheque is typed over what the form
        // shows (an offered number, the cheque before).
        for (const QString &text : fields) {
            key(Qt::Key_A, Qt::ControlModifier);
            typeText(text);
            key(Qt::Key_Return);
            settle();
        }
        QCOMPARE(focused(), QStringLiteral("mmContent"));
        key(Qt::Key_A, Qt::ControlModifier);
        typeText(c.info);
    }
    // Shift+Tab until the field has the keyboard.
    void backTo(const QString &field)
    {
        for (int i = 0; i < 12 && focused() != field; ++i)
            key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), field);
    }
    QVariantMap stored(const QString &number)
    {
        auto query = db->data.OpenQuery(QStringLiteral("select * from BCheckList where ZPHM = ?"), {number});
        QVariantMap row;
        if (query->isValid())
            for (int i = 0; i < query->record().count(); ++i)
                row[query->record().fieldName(i)] = query->value(i);
        return row;
    }
    void verifyStored(const Cheque &c)
    {
        const QVariantMap row = stored(c.number);
        QCOMPARE(row.value(QStringLiteral("KHYH")).toString(), c.bank);
        QCOMPARE(row.value(QStringLiteral("YHZH")).toString(), c.account);
        QCOMPARE(row.value(QStringLiteral("SKR")).toString(), c.payee);
        QCOMPARE(row.value(QStringLiteral("JE")).toDouble(), c.amount.toDouble());
        QCOMPARE(row.value(QStringLiteral("YT")).toString(), c.purpose);
        QCOMPARE(row.value(QStringLiteral("MM")).toString(), c.password);
        QCOMPARE(row.value(QStringLiteral("HH")).toString(), transfer() ? c.lineCode : QString());
        QCOMPARE(row.value(QStringLiteral("BZ")).toString(), c.info);
    }
    static void addForms()
    {
        QTest::addColumn<bool>("transfer");
        QTest::newRow("transfer") << true;
        QTest::newRow("cash") << false;
    }
    // Each form with each field of its Enter chain, from the number to the memo.
    static void addFormsAndFields()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<QString>("field");
        for (bool transfer : {true, false}) {
            QStringList fields{QStringLiteral("edtNoteCode"),
                               QStringLiteral("edtBankName"),
                               QStringLiteral("edtBankCode"),
                               QStringLiteral("dtpDate"),
                               QStringLiteral("cbbSKR"),
                               transfer ? QStringLiteral("edtMoneyWCHS") : QStringLiteral("edtMoneyCHS"),
                               QStringLiteral("cbbUse"),
                               QStringLiteral("edtPassword")};
            if (transfer)
                fields << QStringLiteral("edtLineCode");
            fields << QStringLiteral("mmContent");
            for (const QString &field : fields)
                QTest::newRow(qPrintable((transfer ? u"transfer " : u"cash ") + field)) << transfer << field;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        registry.pipelines.cheque = [](Services &s, QObject *owner) { return new LoggedPrinting(s, owner); };
        for (const ChequeType &type : ChequeTypes::All())
            registry.Register(type.caption,
                              [&type](Services &s, QWidget *parent) { return CreateEntryForm(type, s, parent); });
        registry.Register(TfrmQuery::Caption(),
                          [](Services &s, QWidget *parent) { return new TfrmQuery(s, nullptr, parent); });
    }
    void init()
    {
        LoggedPrinting::calls.clear();
        db = std::make_unique<TestDatabase>();
        boxes = std::make_unique<BoxAnswers>();
        SetToday(QDate(2026, 12, 13));
    }
    void cleanup()
    {
        window.reset();
        boxes.reset();
        db.reset();
        SetToday({});
    }

    // Two cheques in a row with Enter only, each saved with Alt+S from the field and the
    // message closed with Enter: the next cheque starts in the number box.
    void twoChequesSavedWithAltS_data() { addFormsAndFields(); }
    void twoChequesSavedWithAltS()
    {
        QFETCH(bool, transfer);
        QFETCH(QString, field);
        open(transfer);
        for (const Cheque &c : {first, second}) {
            typeCheque(c);
            backTo(field);
            boxes->Expect({Qt::Key_Return});
            key(Qt::Key_S, Qt::AltModifier);
            // A mnemonic clicks its button after a short animation.
            QTRY_COMPARE(boxes->texts, QStringList{QStringLiteral("保存成功！")});
            settle();
            boxes->texts.clear();
            QCOMPARE(focused(), QStringLiteral("edtNoteCode"));
            // The number after the saved one is offered, ready to be confirmed with Enter.
            QCOMPARE(edit(QStringLiteral("edtNoteCode"))->text(), QString::number(c.number.toLongLong() + 1));
        }
        verifyStored(first);
        verifyStored(second);
    }

    // 打印 stores the cheque and prints it; the cashier then types the next cheque over the
    // form and saves it. The printed cheque is paper that left the office: the form asks, and
    // 作废并重开 voids it with the reason typed and stores the typed cheque as a new one.
    void printThenNextChequeTypedOver_data() { addForms(); }
    void printThenNextChequeTypedOver()
    {
        QFETCH(bool, transfer);
        open(transfer);
        typeCheque(first);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        settle();
        QVERIFY(boxes->texts.isEmpty());
        const qint64 printed = stored(first.number).value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(LoggedPrinting::calls.size(), 1);
        QCOMPARE(LoggedPrinting::calls.first().action, ChequeAction::Print);
        QCOMPARE(LoggedPrinting::calls.first().id, printed);
        QCOMPARE(focused(), QStringLiteral("mmContent"));

        QTest::mouseClick(edit(QStringLiteral("edtNoteCode")), Qt::LeftButton);
        typeCheque(second);
        boxes->Expect({Qt::Key_Y, Qt::Key_Return});
        boxes->ExpectText(QStringLiteral("金额写错"));
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(boxes->texts.size(), 2);
        QVERIFY2(boxes->texts.first().contains(QStringLiteral("作废并重开")), qPrintable(boxes->texts.first()));
        QCOMPARE(boxes->texts.last(), QStringLiteral("保存成功！"));
        settle();
        // Three boxes in a row leave no window active under the offscreen platform; the form
        // has put its cursor in the number box for when its window is active again.
        QCOMPARE(form->window()->focusWidget(), edit(QStringLiteral("edtNoteCode")));
        verifyStored(second);
        QVERIFY(stored(second.number).value(QStringLiteral("ID")).toLongLong() != printed);
        const QVariantMap voided = stored(first.number);
        QCOMPARE(voided.value(QStringLiteral("ID")).toLongLong(), printed);
        QCOMPARE(voided.value(QStringLiteral("VoidReason")).toString(), QStringLiteral("金额写错"));
        QCOMPARE(voided.value(QStringLiteral("JE")).toDouble(), first.amount.toDouble());
    }

    // A stored cheque found in the query, opened with 编辑, previewed, changed, and closed
    // with the change saved at the question; after a restart the register holds the change.
    void queryEditPreviewCloseRestart_data() { addForms(); }
    void queryEditPreviewCloseRestart()
    {
        QFETCH(bool, transfer);
        open(transfer);
        typeCheque(first);
        boxes->Expect({Qt::Key_Return});
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(boxes->texts.size(), 1);
        settle();
        const QString caption = form->Kind().caption;

        auto *query = qobject_cast<TfrmQuery *>(window->OpenNavForm(TfrmQuery::Caption()));
        QVERIFY(query);
        QTest::mouseClick(query->edtZPHM, Qt::LeftButton);
        typeText(first.number);
        QTest::mouseClick(query->Button6, Qt::LeftButton);
        QCOMPARE(query->ListModel()->rowCount(), 1);
        QTableView *grid = query->DBAdvGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        QTest::mouseClick(query->Button5, Qt::LeftButton);
        settle();
        QCOMPARE(window->WorkForms->currentWidget(), form.data());
        QCOMPARE(edit(QStringLiteral("edtNoteCode"))->text(), first.number);
        QCOMPARE(form->findChild<QComboBox *>(QStringLiteral("cbbUse"))->currentText(), first.purpose);

        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button3")), Qt::LeftButton);
        settle();
        const qint64 id = stored(first.number).value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(LoggedPrinting::calls.size(), 1);
        QCOMPARE(LoggedPrinting::calls.first().action, ChequeAction::Preview);
        QCOMPARE(LoggedPrinting::calls.first().id, id);

        QTest::mouseClick(form->findChild<QComboBox *>(QStringLiteral("cbbUse")), Qt::LeftButton);
        key(Qt::Key_A, Qt::ControlModifier);
        typeText(QStringLiteral("差旅"));
        boxes->Expect({Qt::Key_Return, Qt::Key_Return}); // 是 (the default button), then 保存成功！
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button4")), Qt::LeftButton);
        settle();
        QCOMPARE(boxes->texts.mid(1),
                 QStringList({u"是否保存对" + caption + u"的修改？", QStringLiteral("保存成功！")}));
        QTRY_VERIFY(!form);
        QVERIFY(!window->TabCaptions().contains(caption));

        // The program ends and starts again on the same register.
        window.reset();
        db->data.CloseDB();
        TDataConnect again;
        QVERIFY(again.ConnectDB());
        TfrmMain restarted(again, dialogs, session, registry);
        restarted.show();
        auto *found = qobject_cast<TfrmQuery *>(restarted.OpenNavForm(TfrmQuery::Caption()));
        QVERIFY(found);
        found->edtZPHM->setText(first.number);
        QTest::mouseClick(found->Button6, Qt::LeftButton);
        QCOMPARE(found->ListModel()->rowCount(), 1);
        auto row = again.OpenQuery(QStringLiteral("select YT, JE from BCheckList where ID = ?"), {id});
        QVERIFY(row->isValid());
        QCOMPARE(row->value(0).toString(), QStringLiteral("差旅"));
        QCOMPARE(row->value(1).toDouble(), first.amount.toDouble());
    }

    // A save refused for want of an amount, then 关闭 with the mouse: the question comes,
    // and 取消 keeps the input.
    void closeAfterRefusedSaveAsks_data() { addForms(); }
    void closeAfterRefusedSaveAsks()
    {
        QFETCH(bool, transfer);
        open(transfer);
        for (const QString &text : {first.number, first.bank, first.account, QString(), first.payee}) {
            typeText(text);
            key(Qt::Key_Return);
        }
        boxes->Expect({Qt::Key_Return});
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        settle();
        QCOMPARE(boxes->texts, QStringList{QStringLiteral("提示：请输入金额！")});
        QCOMPARE(focused(), amountBoxName());

        for (int click = 0; click < 2; ++click) {
            boxes->Expect({Qt::Key_Escape});
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Button4")), Qt::LeftButton);
            settle();
            QCOMPARE(boxes->texts.size(), 2 + click);
            QCOMPARE(boxes->texts.last(), u"是否保存对" + form->Kind().caption + u"的修改？");
            QVERIFY(form && form->isVisible());
            QCOMPARE(edit(QStringLiteral("edtBankName"))->text(), first.bank);
        }
        QVERIFY(stored(first.number).isEmpty());
    }

    // The over-long amount is corrected by typing straight on: the box has the keyboard
    // again with its text selected, and 用途 holds only what was typed into it.
    void overLongAmountCorrectedByTypingOn_data() { addForms(); }
    void overLongAmountCorrectedByTypingOn()
    {
        QFETCH(bool, transfer);
        open(transfer);
        for (const QString &text : {first.number, first.bank, first.account, QString(), first.payee}) {
            typeText(text);
            key(Qt::Key_Return);
        }
        QCOMPARE(focused(), amountBoxName());
        typeText(QStringLiteral("123456789.999"));
        boxes->Expect({Qt::Key_Return});
        key(Qt::Key_Return);
        settle();
        QCOMPARE(boxes->texts.size(), 1);
        QVERIFY2(boxes->texts.first().contains(QStringLiteral("金额不能超过8位整数")),
                 qPrintable(boxes->texts.first()));
        QCOMPARE(focused(), amountBoxName());
        QCOMPARE(edit(amountBoxName())->selectedText(), QStringLiteral("123456789.999"));

        typeText(first.amount);
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("cbbUse"));
        typeText(first.purpose);
        key(Qt::Key_Return);
        typeText(first.password);
        if (transfer) {
            key(Qt::Key_Return);
            typeText(first.lineCode);
        }
        boxes->Expect({Qt::Key_Return});
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(boxes->texts.size(), 2);
        QCOMPARE(boxes->texts.last(), QStringLiteral("保存成功！"));
        const QVariantMap row = stored(first.number);
        QCOMPARE(row.value(QStringLiteral("JE")).toDouble(), 1234.5);
        QCOMPARE(row.value(QStringLiteral("YT")).toString(), first.purpose);
        QCOMPARE(row.value(QStringLiteral("MM")).toString(), first.password);
    }
};

QTEST_MAIN(TestJourneys)
#include "tst_journeys.moc"
