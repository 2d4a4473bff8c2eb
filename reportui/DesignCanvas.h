#pragma once
// The designer's page: draws the document (page, bands, objects with their raw texts,
// selection handles) and turns mouse and keys into document edits. A drag changes
// nothing until the button is released, then it is one undo step. A drag that starts on
// the background or beside the objects selects with a rubber band; Ctrl+A selects every
// object but the background; the arrow keys move the selection by 0.1 mm (with Shift by
// 1 mm) and with Ctrl resize a single object by 0.1 mm.
#include "reportui/DesignDocument.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(DesignDocument &doc, QWidget *parent = nullptr);
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }
    QSize sizeHint() const override;

    // Page pixels (96 dpi) from widget coordinates and back.
    QPointF ToPage(const QPointF &widget) const;
    QPointF ToWidget(const QPointF &page) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

Q_SIGNALS:
    void EditTextRequested();

private:
    enum class Mode { None, Moving, Resizing, Selecting };
    int HandleAt(const QPointF &widget) const;          // 0..7 for the handles of a single selection, -1 else
    QRectF ObjectRectOnPage(const QString &name) const; // page pixels, with a drag applied
    QList<QRectF> HandleRects(const QRectF &widgetRect) const;
    void Relayout();
    void SelectWithBand();

    QImage Picture(const ReportObject &object) const;

    DesignDocument &doc_;
    mutable QHash<QString, QPair<QByteArray, QImage>> pictures_; // decoded once per picture
    double zoom_ = 1.0;
    Mode mode_ = Mode::None;
    QPointF pressPage_;
    QPointF dragDelta_;
    int handle_ = -1;
    QRectF resizeRect_;
    QRectF band_;           // Selecting: the rubber band, page pixels
    QString bandStart_;     // Selecting: the background (or nothing) where it started
    bool bandAdds_ = false; // Selecting: Ctrl or Shift held, the band adds to the selection
};
