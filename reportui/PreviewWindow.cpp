/*
 * Runs the modal preview. PreviewWindow reads pages from a PageSource, which is either borrowed or
 * an owned copy of a prepared report, and hands one page at a time to PreviewPage, which copies it
 * and paints it as paper at the current zoom. Every zoom or page change ends in Refresh, which
 * gives the view the current page and resets the page label and the navigation buttons. Printing
 * and exporting go through the Render and PrintPages functions with a PageProgress callback, and
 * each finished output is reported to the caller's hooks.
 */
#include "reportui/PreviewWindow.h"

#include "report/Render.h"
#include "reportui/ReportUi.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Builds a QString from a UTF-8 literal, since the interface strings in this file are written as
// UTF-8 source text.
QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
// Pixels of grey margin around the paper on every side. sizeHint, paintEvent and FitWidth all
// reserve it, so they must agree on it.
constexpr int PageGap = 12;

// Shows how far a job over the pages is, once it takes longer than a moment; the cashier
// may stop it there. The dialog comes with the first page done, not while the print
// dialog is still open.
class PageProgress {
public:
    // The callback captures this, so the PageProgress must outlive the render, print or export
    // call that uses it. Each caller here keeps it on the stack for the length of that call.
    PageProgress(const QString &job, QWidget *owner)
        : job_(job)
        , owner_(owner)
    {
    }

    RenderProgress Callback()
    {
        return [this](int done, int total) {
            // The dialog is created on the first progress report, so nothing appears before
            // rendering starts. Its range is fixed by the total given in that first call, and its
            // 500 ms minimum duration keeps it hidden for short jobs.
            if (!dialog_) {
                dialog_ = std::make_unique<QProgressDialog>(job_, Tr("取消"), 0, total, owner_);
                dialog_->setWindowModality(Qt::WindowModal);
                dialog_->setMinimumDuration(500);
                dialog_->setValue(0);
            }
            dialog_->setLabelText(Tr("%1\n已完成 %2 页，共 %3 页").arg(job_).arg(done).arg(total));
            dialog_->setValue(done);
            // Returning false once cancel has been pressed tells the rendering loop to stop.
            return !dialog_->wasCanceled();
        };
    }

private:
    QString job_;
    QWidget *owner_;
    std::unique_ptr<QProgressDialog> dialog_;
};
} // namespace

PreviewPage::PreviewPage(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewPage::SetPage(const PreparedPage *page, double zoom)
{
    // The page is reset before copying, so a null page leaves the view empty instead of showing
    // the previous page.
    page_.reset();
    if (page)
        page_ = *page;
    zoom_ = zoom;
    // The scroll area does not size its widget, so the view resizes itself to fit the new page and
    // zoom.
    resize(sizeHint());
    update();
}

void PreviewPage::SetPlacement(const QTransform &placement)
{
    placement_ = placement;
    update();
}

double PreviewPage::PixelsPerMm() const
{
    // This is the zoom times the screen pixels per millimetre. At 96 dpi and 100 %, with 25.4 mm
    // per inch, that is about 3.78 px per mm.
    return zoom_ * logicalDpiX() / units::MmPerInch;
}

QSize PreviewPage::sizeHint() const
{
    if (!page_)
        return {200, 200};
    // Example: an A4 page 210 mm wide at 3.78 px per mm gives ceil(793.7) = 794, plus 24 for the
    // two gaps, for 818 px.
    return QSize(qCeil(page_->sizeMm.width() * PixelsPerMm()) + 2 * PageGap,
                 qCeil(page_->sizeMm.height() * PixelsPerMm()) + 2 * PageGap);
}

void PreviewPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!page_)
        return;
    const double ppm = PixelsPerMm();
    // The paper rectangle sits one gap in from the top-left corner. A dark copy offset by 3 px is
    // filled first to act as its shadow.
    const QRectF paper(PageGap, PageGap, page_->sizeMm.width() * ppm, page_->sizeMm.height() * ppm);
    painter.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
    painter.fillRect(paper, Qt::white);
    // Moving the origin to the paper corner and clipping to the paper lets RenderPage draw in
    // paper coordinates, and keeps objects from spilling onto the grey margin.
    painter.translate(paper.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), paper.size()));
    RenderPage(painter, *page_, ppm, RenderTarget::Screen, placement_);
}

PreviewWindow::PreviewWindow(const PreparedReport &pages, QWidget *parent, PlacementForPrinter placement)
    : PreviewWindow(nullptr, std::make_unique<PreparedPages>(pages), parent, std::move(placement))
{
}

PreviewWindow::PreviewWindow(PageSource &pages, QWidget *parent, PlacementForPrinter placement)
    : PreviewWindow(&pages, nullptr, parent, std::move(placement))
{
}

PreviewWindow::~PreviewWindow() = default;

// ownPages_ is declared before pages_, so it is already set when pages_ binds to it. The public
// constructors each pass exactly one of borrowed and own.
PreviewWindow::PreviewWindow(PageSource *borrowed, std::unique_ptr<PageSource> own, QWidget *parent,
                             PlacementForPrinter placement)
    : QDialog(parent)
    , ownPages_(std::move(own))
    , pages_(borrowed ? *borrowed : *ownPages_)
    , placement_(std::move(placement))
{
    setWindowTitle(Tr("预览"));
    setModal(true);
    resize(1100, 700);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    QAction *print = bar->addAction(Tr("打印"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &PreviewWindow::PrintClicked);
    QAction *pdf = bar->addAction(Tr("导出PDF"));
    connect(pdf, &QAction::triggered, this, &PreviewWindow::ExportPdfClicked);
    QAction *png = bar->addAction(Tr("导出图片"));
    connect(png, &QAction::triggered, this, &PreviewWindow::ExportPngClicked);
    bar->addSeparator();

    zoomBox_ = new QComboBox(bar);
    for (int percent : {25, 50, 75, 100, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent);
    zoomBox_->addItem(Tr("页宽"), -1);
    zoomBox_->addItem(Tr("整页"), -2);
    // 100 % is selected before the box becomes editable. Callers may set a different zoom
    // afterwards with SetZoomPercent.
    zoomBox_->setCurrentIndex(zoomBox_->findData(100));
    // Editable, so that a zoom between the listed ones shows as it is and can be typed.
    zoomBox_->setEditable(true);
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setMinimumContentsLength(6);
    zoomBox_->setFocusPolicy(Qt::ClickFocus); // the page, not the box, has the keys at first
    bar->addWidget(zoomBox_);
    connect(zoomBox_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Accepts input such as 150 or 150%. Anything else, including zero or less, restores the
        // current zoom's text through ShowZoom.
        QString typed = zoomBox_->currentText().trimmed();
        if (typed.endsWith(u'%'))
            typed.chop(1);
        bool ok = false;
        const int percent = typed.toInt(&ok);
        if (ok && percent > 0)
            SetZoomPercent(percent);
        else
            ShowZoom();
    });
    connect(zoomBox_, &QComboBox::activated, this, [this](int index) {
        // Listed percentages carry their value as item data. -1 fits the page width and -2 fits
        // the whole page.
        const int data = zoomBox_->itemData(index).toInt();
        if (data > 0)
            SetZoomPercent(data);
        else
            FitWidth(data == -2);
    });
    QAction *zoomIn = bar->addAction(Tr("放大"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    // Steps by 25 points from the rounded current zoom, capped at 400 %. For example, 100 %
    // becomes 125 %, and a fitted 122 % becomes 147 %.
    connect(zoomIn, &QAction::triggered, this, [this] { SetZoomPercent(qMin(400, qRound(zoom_ * 100) + 25)); });
    QAction *zoomOut = bar->addAction(Tr("缩小"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOut, &QAction::triggered, this, [this] { SetZoomPercent(qMax(25, qRound(zoom_ * 100) - 25)); });
    bar->addSeparator();

    first_ = bar->addAction(Tr("首页"));
    previous_ = bar->addAction(Tr("上一页"));
    pageLabel_ = new QLabel(bar);
    pageLabel_->setMargin(6);
    bar->addWidget(pageLabel_);
    next_ = bar->addAction(Tr("下一页"));
    last_ = bar->addAction(Tr("末页"));
    previous_->setShortcut(Qt::Key_PageUp);
    next_->setShortcut(Qt::Key_PageDown);
    connect(first_, &QAction::triggered, this, [this] { ShowPage(0); });
    // ShowPage clamps the index, so stepping past either end stays on the first or the last page.
    connect(previous_, &QAction::triggered, this, [this] { ShowPage(current_ - 1); });
    connect(next_, &QAction::triggered, this, [this] { ShowPage(current_ + 1); });
    connect(last_, &QAction::triggered, this, [this] { ShowPage(PageCount() - 1); });
    bar->addSeparator();
    QAction *close = bar->addAction(Tr("关闭"));
    connect(close, &QAction::triggered, this, &QDialog::reject);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PreviewPage;
    // The view shows the values as placed for the printer named in the report's settings. Printing
    // hands placement_ on so the values can be placed for the printer actually chosen.
    if (placement_)
        view_->SetPlacement(placement_(PrinterNameFor(pages_.Settings().printer)));
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    scroll_->setFocus();
    Refresh();
}

void PreviewWindow::SetZoomPercent(int percent)
{
    // The zoom is clamped to 10–800 %, so a typed value outside that range shows as the nearest
    // limit.
    zoom_ = qBound(10, percent, 800) / 100.0;
    ShowZoom();
    Refresh();
}

void PreviewWindow::ShowZoom()
{
    const int percent = qRound(zoom_ * 100);
    // Blocks the box's signals while its index and text are set, so showing the zoom does not emit
    // the box's change signals.
    const QSignalBlocker block(zoomBox_);
    const int index = zoomBox_->findData(percent);
    if (index >= 0)
        zoomBox_->setCurrentIndex(index);
    // The text is set after the index, because selecting an item replaces the edit text. A zoom
    // that is not in the list, such as 125 %, still shows as text.
    zoomBox_->setEditText(QStringLiteral("%1%").arg(percent));
}

void PreviewWindow::FitWidth(bool wholePage)
{
    const PreparedPage *page = pages_.Page(current_);
    if (!page)
        return;
    const QSizeF mm = page->sizeMm;
    // The available room is the viewport less both gaps and 4 px more. For a viewport 1000 px
    // wide, that leaves 972 px.
    const QSize room = scroll_->viewport()->size() - QSize(2 * PageGap + 4, 2 * PageGap + 4);
    const double perMm = logicalDpiX() / units::MmPerInch;
    // At 96 dpi an A4 width is 210 × 3.78 ≈ 794 px, so 972 / 794 gives a zoom of about 1.22. Whole
    // page also takes the height ratio and keeps the smaller of the two.
    double zoom = room.width() / (mm.width() * perMm);
    if (wholePage)
        zoom = qMin(zoom, room.height() / (mm.height() * perMm));
    // The floor of 0.1 matches the 10 % lower bound in SetZoomPercent.
    zoom_ = qMax(0.1, zoom);
    ShowZoom();
    Refresh();
}

void PreviewWindow::ShowPage(int index)
{
    // With no pages, current_ is left as it is.
    if (PageCount() == 0)
        return;
    current_ = qBound(0, index, PageCount() - 1);
    Refresh();
}

QString PreviewWindow::PageText() const
{
    // Shows page 0 of 0 for an empty report, instead of page 1 of 0.
    return Tr("第 %1 页 / 共 %2 页").arg(PageCount() ? current_ + 1 : 0).arg(PageCount());
}

void PreviewWindow::Refresh()
{
    const PreparedPage *page = PageCount() ? pages_.Page(current_) : nullptr;
    view_->SetPage(page, zoom_);
    // A null page while pages exist means the source failed to prepare it, so its error text
    // replaces the page text.
    pageLabel_->setText(page || PageCount() == 0 ? PageText() : pages_.ErrorString());
    // The buttons follow the position: first and previous are off on page one, and next and last
    // are off on the final page or when there are no pages.
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < PageCount());
    last_->setEnabled(current_ + 1 < PageCount());
}

bool PreviewWindow::ExportPdfTo(const QString &fileName, QString *error)
{
    PageProgress progress(Tr("正在导出PDF…"), this);
    // A stack PageProgress covers the whole export. The hook hears of the file only when ExportPdf
    // succeeds.
    if (!ExportPdf(pages_, fileName, RenderTarget::Paper, error, {}, progress.Callback()))
        return false;
    if (hooks_.output)
        hooks_.output({PreviewOutput::Kind::Pdf, fileName});
    return true;
}

bool PreviewWindow::ExportPngTo(const QString &fileName, QString *error)
{
    // One file per page: name.png, name_2.png, ...
    const QFileInfo info(fileName);
    for (int i = 0; i < PageCount(); ++i) {
        // For out.png the files are out.png, out_2.png, out_3.png and so on, all in the chosen
        // file's folder.
        const QString name =
            i == 0 ? fileName : info.dir().filePath(info.completeBaseName() + QStringLiteral("_%1.png").arg(i + 1));
        // The loop stops at the first page that fails, and any files already written stay on disk.
        if (!ExportPng(pages_, i, name, 200, RenderTarget::Paper, error))
            return false;
    }
    // This is checked after the loop, which writes nothing when there are no pages.
    if (PageCount() == 0) {
        if (error)
            *error = Tr("报表没有页面，无法导出。");
        return false;
    }
    if (hooks_.output)
        hooks_.output({PreviewOutput::Kind::Png, fileName});
    return true;
}

void PreviewWindow::PrintClicked()
{
    // The caller's mayPrint can veto printing before any dialog opens.
    if (hooks_.mayPrint && !hooks_.mayPrint(this))
        return;
    PageProgress progress(Tr("正在打印…"), this);
    // PrintDialog(this) lets the user choose and confirm the printer. The hook is told the printer
    // only when something was printed, while any message in the outcome is shown either way.
    const PrintOutcome outcome = PrintPages(pages_, placement_, progress.Callback(), PrintDialog(this));
    if (outcome.Printed() && hooks_.output)
        hooks_.output({PreviewOutput::Kind::Print, outcome.printer});
    if (!outcome.message.isEmpty())
        QMessageBox::information(this, Tr("提示"), outcome.message);
}

void PreviewWindow::ExportPdfClicked()
{
    const QString name = QFileDialog::getSaveFileName(this, Tr("导出PDF"), QString(), Tr("PDF 文件 (*.pdf)"));
    // An empty name means the file dialog was cancelled.
    if (name.isEmpty())
        return;
    QString error;
    // Adds the extension unless the name already ends in .pdf, in any letter case.
    if (!ExportPdfTo(name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf"),
                     &error))
        QMessageBox::warning(this, Tr("提示"), error);
}

void PreviewWindow::ExportPngClicked()
{
    const QString name = QFileDialog::getSaveFileName(this, Tr("导出图片"), QString(), Tr("PNG 图片 (*.png)"));
    if (name.isEmpty())
        return;
    QString error;
    // As for PDF: .png is added unless the name already ends with it, in any case.
    if (!ExportPngTo(name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".png"),
                     &error))
        QMessageBox::warning(this, Tr("提示"), error);
}

QString PreviewWindow::ZoomText() const
{
    return zoomBox_->currentText();
}
