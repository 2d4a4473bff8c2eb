#pragma once
// The modal preview: prepared pages at 100 % by default, zoom, page navigation, print
// (through the print dialog), export to PDF and PNG. It holds only the page on show: a
// list of any length is prepared page by page as it is looked at, printed or exported,
// with the pages done shown as they go.
#include "report/PageSource.h"
#include "reportui/ReportUi.h"

#include <QDialog>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;

// Draws one prepared page at a zoom; 100 % is the paper's real size on the screen.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPage(QWidget *parent = nullptr);
    void SetPage(const PreparedPage *page, double zoom); // copies the page
    // Where the printable objects land on the paper (see RenderPage).
    void SetPlacement(const QTransform &placement);
    double PixelsPerMm() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<PreparedPage> page_;
    double zoom_ = 1.0;
    QTransform placement_;
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // placement: the calibration of a printer; the page shows the values placed for the
    // report's printer, and printing places them for the printer chosen in the dialog.
    explicit PreviewWindow(const PreparedReport &pages, QWidget *parent = nullptr, PlacementForPrinter placement = {});
    // pages is borrowed.
    explicit PreviewWindow(PageSource &pages, QWidget *parent = nullptr, PlacementForPrinter placement = {});
    ~PreviewWindow() override;

    int PageCount() const { return pages_.PageCount(); }
    int CurrentPage() const { return current_; }
    double Zoom() const { return zoom_; }
    void SetZoomPercent(int percent);
    void ShowPage(int index);
    QString PageText() const;
    QString ZoomText() const; // as the zoom box shows it

    void SetHooks(const PreviewHooks &hooks) { hooks_ = hooks; }

    // Export without asking for a file name (the buttons ask first).
    bool ExportPdfTo(const QString &fileName, QString *error);
    bool ExportPngTo(const QString &fileName, QString *error);

private:
    PreviewWindow(PageSource *borrowed, std::unique_ptr<PageSource> own, QWidget *parent,
                  PlacementForPrinter placement);
    void Refresh();
    void ShowZoom();
    void FitWidth(bool wholePage);
    void PrintClicked();
    void ExportPdfClicked();
    void ExportPngClicked();

    std::unique_ptr<PageSource> ownPages_;
    PageSource &pages_;
    PlacementForPrinter placement_;
    PreviewHooks hooks_;
    int current_ = 0;
    double zoom_ = 1.0;
    PreviewPage *view_;
    QScrollArea *scroll_;
    QComboBox *zoomBox_;
    QLabel *pageLabel_;
    QAction *first_, *previous_, *next_, *last_;
};
