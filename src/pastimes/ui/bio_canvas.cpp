#include "pastimes/ui/bio_canvas.h"

#include <QPainter>

namespace orb::pastimes::ui {

bio_canvas::bio_canvas(QWidget* parent) : QWidget(parent) {
    setObjectName("baza");
    setFixedSize(area_width, area_height);
}

void bio_canvas::set_elements(std::vector<bio_element> elements) {
    elements_ = std::move(elements);
    update();
}

void bio_canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    for (const auto& e : elements_) {
        const QColor c(e.colour.r, e.colour.g, e.colour.b);
        if (e.what == bio_element::kind::dot) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QRect(e.x, e.y, e.w, e.h));
            p.setRenderHint(QPainter::Antialiasing, false);
        } else {
            p.fillRect(QRect(e.x, e.y, e.w, e.h), c);
        }
    }
}

}  // namespace orb::pastimes::ui
