// Number and date texts of the order forms.
#include "orders/ui/form_text.h"

#include "common/dates.h"
#include "common/text.h"

namespace orb::orders::ui {

QString masked(double v, const char* picture) {
    return qs(transzero(v, picture));
}
QString date_time_text(const date_time& t) {
    return qs(ttoc(t));
}
QString date_text(const date_time& t) {
    return qs(dtoc(t));
}

}  // namespace orb::orders::ui
