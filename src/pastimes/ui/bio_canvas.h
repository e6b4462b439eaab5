// The drawing area `baza` of the biorhythm form: paints the elements that
// draw_bio produced, in its own coordinates, on a white ground. A new set of
// elements replaces the previous one whole.
#pragma once

#include <QWidget>
#include <vector>

#include "pastimes/biorhythm.h"

namespace orb::pastimes::ui {

class bio_canvas : public QWidget {
public:
    static constexpr int area_width = 1030;
    static constexpr int area_height = 330;

    explicit bio_canvas(QWidget* parent);
    void set_elements(std::vector<bio_element> elements);
    const std::vector<bio_element>& elements() const { return elements_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<bio_element> elements_;
};

}  // namespace orb::pastimes::ui
