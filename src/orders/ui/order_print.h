// Printing an order: the page layout and the print dialog with preview.
//
// The page: the title, the customer ("Zamawiający:") and the supplier
// ("Dostawca:") side by side, the order's dates, a table of the lines with
// "Lp.", "Oznaczenie", "Nazwa", "Ilość", "J.m.", "Cena netto" and
// "Wartość netto" (the header repeated on every page; the other columns as
// wide as their contents, the name taking the rest of the line, a name too
// long even for that shortened with "…"), the totals after the last line and
// "Strona n z m" at the foot of every page.
#pragma once

#include <QRectF>
#include <functional>

#include "orders/forms_print.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace orb::orders::ui {

// Paints the order with painter p onto pages of the given size (in the
// painter's device coordinates, dpi dots per inch); new_page is called
// before every page after the first. Answers the number of pages.
int paint_order_pages(QPainter& p, const QRectF& page, double dpi,
                      const std::function<void()>& new_page, const printed_order& o);

// Paints the order onto a paged device (a printer, a PDF writer).
int paint_order(QPagedPaintDevice& device, const printed_order& o);

// The print dialog with its preview over parent; printing to a PDF file is
// one of its outputs. Returns when the dialog closes.
void print_order(QWidget* parent, const printed_order& o);

}  // namespace orb::orders::ui
