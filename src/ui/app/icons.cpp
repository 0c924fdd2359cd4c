/*
 * Paints the program's own toolbar and application icons as vector shapes through a QIconEngine,
 * so they render sharp at any size and dim when disabled. DrawFor maps a command to a painting
 * function on a 16-unit grid, put together from small shape helpers (page, text lines, arrow,
 * radio). CommandIcon wraps that function in PaintedIconEngine. Where ThemeName gives a desktop
 * theme name, CommandIcon returns the theme's icon with the painted one as its fallback. AppIcon
 * paints a larger radio on a 48-unit grid.
 */
#include "ui/app/icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPolygonF>
#include <functional>

#include "core/menus/commands.h"

namespace {

using Draw = std::function<void(QPainter&)>;

// Draws on a 16 x 16 grid scaled to the requested size.
class PaintedIconEngine : public QIconEngine {
public:
    // `grid` is how many drawing units span the icon's side: 16 for the command icons, 48 for the
    // application icon.
    explicit PaintedIconEngine(Draw draw, int grid = 16) : draw_(std::move(draw)), grid_(grid) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Both axes are scaled by the shorter side, so the drawing stays square: a 24 x 32 rect on
        // grid 16 scales by 1.5 and fills only its top-left 24 x 24.
        const qreal side = std::min(rect.width(), rect.height());
        painter->scale(side / grid_, side / grid_);
        // A disabled action's icon is the same drawing at 35% opacity, so no second drawing is
        // needed.
        if (mode == QIcon::Disabled) painter->setOpacity(0.35);
        draw_(*painter);
        // save and restore keep the transform, opacity and render hint from leaking into the
        // caller's painter.
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap is filled transparent before painting, so the corners the shapes leave free
        // stay see-through. It goes through the same paint, so a pixmap and a direct paint look
        // alike.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // QIcon takes ownership of its engine, so copying an icon needs a fresh engine; this one gets
    // a copy of the draw function and the grid.
    QIconEngine* clone() const override { return new PaintedIconEngine(draw_, grid_); }

private:
    Draw draw_;
    int grid_;
};

const QColor kOutline(0x3c, 0x44, 0x4c);
// Round caps and joins keep thin outlines from showing square corners when scaled up.
const QPen Outline(qreal width = 1.0) { return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A page with its top-right corner cut off `fold` units deep, the folded-over triangle filled
// light grey. For {3.5, 1.5, 9, 13} and fold 3.5, the outline spans x 3.5 to 12.5 and y 1.5 to
// 14.5, and the cut runs from (9, 1.5) to (12.5, 5).
void Page(QPainter& p, QRectF r, qreal fold = 3.5) {
    p.setPen(Outline());
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{{r.left(), r.top()},
                            {r.right() - fold, r.top()},
                            {r.right(), r.top() + fold},
                            {r.right(), r.bottom()},
                            {r.left(), r.bottom()}});
    p.setBrush(QColor(0xdd, 0xe2, 0xe8));
    p.drawPolygon(
        QPolygonF{{r.right() - fold, r.top()}, {r.right() - fold, r.top() + fold}, {r.right(), r.top() + fold}});
}

// `count` lines two units apart from y downward: TextLines(p, 3.5, 7.5, 5, 3) draws at y 5, 7 and
// 9.
void TextLines(QPainter& p, qreal x1, qreal x2, qreal y, int count) {
    p.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 1.0));
    for (int i = 0; i < count; ++i) p.drawLine(QPointF(x1, y + 2 * i), QPointF(x2, y + 2 * i));
}

// A block arrow pointing up or down, with a head 4 units deep and 7 wide and a shaft 3 wide. For
// the upload arrow (cx 12, top 1.5, bottom 13.5, up) the tip is at (12, 1.5), the head's base at y
// 5.5 and the tail at y 13.5.
void Arrow(QPainter& p, QColor color, bool up, qreal cx, qreal top, qreal bottom) {
    const qreal tip = up ? top : bottom;
    const qreal base = up ? top + 4 : bottom - 4;
    const qreal tail = up ? bottom : top;
    // The outline is the fill colour darkened, so each arrow carries its own edge colour.
    p.setPen(QPen(color.darker(150), 0.8));
    p.setBrush(color);
    p.drawPolygon(QPolygonF{{cx, tip},
                            {cx + 3.5, base},
                            {cx + 1.5, base},
                            {cx + 1.5, tail},
                            {cx - 1.5, tail},
                            {cx - 1.5, base},
                            {cx - 3.5, base}});
}

void Radio(QPainter& p, QRectF body) {
    p.setPen(Outline());
    p.setBrush(QColor(0x2f, 0x36, 0x3d));
    p.drawLine(QPointF(body.left() + 1.5, body.top()), QPointF(body.left() + 1.5, body.top() - 3.5));
    p.drawRoundedRect(body, 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9f, 0xd8, 0x8a));
    p.drawRect(QRectF(body.left() + 1.2, body.top() + 1.5, body.width() - 2.4, 2.5));
    p.setBrush(QColor(0xc8, 0xcf, 0xd6));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            p.drawRect(QRectF(body.left() + 1.4 + col * 2.2, body.top() + 5.5 + row * 2.0, 1.4, 1.2));
        }
    }
}

Draw DrawFor(int command) {
    using namespace tq47;
    // The toolbar and menu ids of Upload, Download and About share one drawing each.
    switch (command) {
    case cmd::kFileNew:
        return [](QPainter& p) {
            Page(p, {3.5, 1.5, 9, 13});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf2, 0xb8, 0x28));
            p.drawEllipse(QPointF(4, 12), 2.2, 2.2);
        };
    case cmd::kFileOpen:
        return [](QPainter& p) {
            p.setPen(Outline());
            p.setBrush(QColor(0xe0, 0xa8, 0x30));
            p.drawPolygon(QPolygonF{{1.5, 13.5}, {1.5, 3.5}, {5.5, 3.5}, {6.5, 4.5}, {12.5, 4.5}, {12.5, 13.5}});
            p.setBrush(QColor(0xf6, 0xcf, 0x5c));
            p.drawPolygon(QPolygonF{{1.5, 13.5}, {4, 7.5}, {15, 7.5}, {12.5, 13.5}});
        };
    case cmd::kFileSave:
        return [](QPainter& p) {
            p.setPen(Outline());
            p.setBrush(QColor(0x3d, 0x6f, 0xb6));
            p.drawPolygon(QPolygonF{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 1.5, 8, 5));
            p.setBrush(QColor(0xdd, 0xe2, 0xe8));
            p.drawRect(QRectF(4, 9.5, 8, 5));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3d, 0x6f, 0xb6));
            p.drawRect(QRectF(9.2, 2.5, 1.6, 3));
        };
    case cmd::kEditCopy:
        return [](QPainter& p) {
            Page(p, {1.5, 1.5, 8, 10}, 2.5);
            TextLines(p, 3.5, 7.5, 5, 3);
            Page(p, {6.5, 4.5, 8, 10}, 2.5);
            TextLines(p, 8.5, 12.5, 8, 3);
        };
    case cmd::kEditPaste:
        return [](QPainter& p) {
            p.setPen(Outline());
            p.setBrush(QColor(0xb0, 0x7c, 0x45));
            p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
            p.setBrush(QColor(0xc8, 0xcf, 0xd6));
            p.drawRoundedRect(QRectF(4, 1.5, 5, 2.5), 0.8, 0.8);
            Page(p, {6.5, 6.5, 8, 8}, 2.5);
            TextLines(p, 8.5, 12.5, 10, 2);
        };
    case cmd::kFilePrint:
        return [](QPainter& p) {
            p.setPen(Outline());
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(QColor(0xa9, 0xb3, 0xbd));
            p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1, 1);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
            TextLines(p, 6, 10, 11.5, 2);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x4c, 0xaf, 0x50));
            p.drawEllipse(QPointF(12.3, 7.5), 0.8, 0.8);
        };
    case cmd::kToolUpload:
    case cmd::kUpload:
        return [](QPainter& p) {
            Radio(p, {1.5, 5.5, 6, 9});
            Arrow(p, QColor(0x43, 0xa0, 0x47), true, 12, 1.5, 13.5);
        };
    case cmd::kToolDownload:
    case cmd::kDownload:
        return [](QPainter& p) {
            Radio(p, {1.5, 5.5, 6, 9});
            Arrow(p, QColor(0xe5, 0x73, 0x22), false, 12, 1.5, 13.5);
        };
    case cmd::kAppAbout:
    case cmd::kAbout:
        return [](QPainter& p) {
            p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1));
            p.setBrush(QColor(0x2f, 0x6c, 0xc0));
            p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 4.8), 1.1, 1.1);
            p.drawRoundedRect(QRectF(7, 6.8, 2, 5.6), 0.6, 0.6);
        };
    // A command without a drawing gets an empty function, which CommandIcon turns into a null
    // icon.
    default: return {};
    }
}

const char* ThemeName(int command) {
    using namespace tq47;
    switch (command) {
    case cmd::kFileNew: return "document-new";
    case cmd::kFileOpen: return "document-open";
    case cmd::kFileSave: return "document-save";
    case cmd::kEditCopy: return "edit-copy";
    case cmd::kEditPaste: return "edit-paste";
    case cmd::kFilePrint: return "document-print";
    case cmd::kAppAbout:
    case cmd::kAbout: return "help-about";
    default: return nullptr;  // the radio's own arrows have no theme icon
    }
}

}  // namespace

QIcon CommandIcon(int command) {
    Draw draw = DrawFor(command);
    if (!draw) return {};
    // The icon takes ownership of the engine.
    QIcon own(new PaintedIconEngine(std::move(draw)));
    const char* theme = ThemeName(command);
    // fromTheme returns `own` when the desktop theme has no icon of that name.
    return theme ? QIcon::fromTheme(theme, own) : own;
}

QIcon AppIcon() {
    // The same radio as icons/tq47win.svg, on a 48 grid.
    return QIcon(new PaintedIconEngine(
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2f, 0x36, 0x3d));
            p.drawRoundedRect(QRectF(30, 2, 4, 14), 2, 2);
            p.setBrush(QColor(0x3b, 0x44, 0x4d));
            p.drawRoundedRect(QRectF(12, 10, 24, 36), 5, 5);
            p.setBrush(QColor(0x22, 0x28, 0x2e));
            p.drawRoundedRect(QRectF(14, 12, 20, 32), 4, 4);
            p.setBrush(QColor(0x9f, 0xd8, 0x8a));
            p.drawRoundedRect(QRectF(17, 15, 14, 8), 1.5, 1.5);
            p.setPen(QPen(QColor(0x2b, 0x5a, 0x22), 1.6));
            p.drawLine(QPointF(19, 19), QPointF(25, 19));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xc8, 0xcf, 0xd6));
            // Keys 4.6 apart across and 4.8 apart down: columns at 17.5, 22.1 and 26.7, rows at
            // 27, 31.8 and 36.6.
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col)
                    p.drawRoundedRect(QRectF(17.5 + col * 4.6, 27 + row * 4.8, 3.4, 3), 0.8, 0.8);
            }
            // An orange block sitting on the body's top edge, which starts at y 10.
            p.setBrush(QColor(0xf2, 0x8c, 0x28));
            p.drawRoundedRect(QRectF(20, 6, 5, 4), 1, 1);
        },
        48));
}
