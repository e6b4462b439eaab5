#include "vehicles/brn_list.h"

#include "orders/temp_table.h"

namespace orb::vehicles {

const std::vector<brn_entry>& brn_entries() {
    static const std::vector<brn_entry> list = {
        {"H 000", "Branża handel", ""},
        {"H 001", "", "Sprzedaż samochodów"},
        {"H 002", "", "Złom i odpady"},
        {"H 003", "", "Apteki"},
        {"H 004", "", "Kwiaciarnie"},
        {"H 006", "", "Artykuły fotograficzne"},
        {"H 007", "", "Odzież"},
        {"H 008", "", "Materiały budowlane"},
        {"H 009", "", "Części i akcesoria samochodowe"},
        {"H 010", "", "Artykuły spożywcze"},
        {"H 011", "", "Artykuły przemysłowe"},
        {"H 012", "", "Meble i wyposażenie wnętrz"},
        {"H 005", "", "Inne"},
        {"U 000", "Branża usługi", ""},
        {"U 001", "", "Gabinety lekarskie"},
        {"U 002", "", "Gastronomia"},
        {"U 003", "", "Hotele- pensjonaty"},
        {"U 004", "", "Fryzjerstwo i zabiegi kosmetyczne"},
        {"U 005", "", "Usługi budowlane"},
        {"U 006", "", "Firmy ochroniarskie"},
        {"U 007", "", "Usługi prawno-podatkowe"},
        {"U 008", "", "Transport"},
        {"U 009", "", "Finanse"},
        {"U 010", "", "Nieruchomości"},
        {"U 011", "", "Biura podróży"},
        {"U 012", "", "Usługi pogrzebowe"},
        {"U 013", "", "Organizacja imprez i public relations"},
        {"U 014", "", "Firmy szkoleniowe"},
        {"U 015", "", "IT"},
        {"U 016", "", "Inne"},
        {"HP000", "Handel i produkcja", ""},
        {"HP001", "", "Obuwie i odzież"},
        {"HP002", "", "Napoje"},
        {"HP003", "", "Meble"},
        {"HP004", "", "Art. przemysłowe"},
        {"HP005", "", "Materiały budowlane"},
        {"HP006", "", "Art.. Rolno-spożywcze"},
        {"HP007", "", "Paliwa"},
        {"HP008", "", "AGD-RTV"},
        {"HP009", "", "Komputery i oprogramowanie"},
        {"HP010", "", "Chemia gosp. I kosmetyki"},
        {"HP011", "", "Części i akcesoria samochodowe"},
        {"HP012", "", "Ogrodnictwo"},
        {"HP013", "", "Zabawki"},
        {"HP014", "", "Art. Biurowe"},
        {"HP015", "", "Inne"},
        {"P 000", "Branża produkcja", ""},
        {"P 001", "", "Piekarnie i cukiernie"},
        {"P 002", "", "Przetwórstwo mięsa"},
        {"P 003", "", "Inne"},
    };
    return list;
}

bool is_brn_heading(const std::string& kod) {
    return kod.size() >= 5 && kod.compare(2, 3, "000") == 0;
}

store::table* load_brn(shell::context& ctx) {
    const store::table_def def{
        "BRN", {{"KOD", 'C', 5, 0}, {"GRUPA", 'C', 100, 0}, {"BRANZA", 'C', 100, 0}}, {}};
    store::table* t = orders::recreate_temp(ctx, def, brn_alias);
    if (!t) return nullptr;
    for (const brn_entry& e : brn_entries()) {
        if (!t->append({{"KOD", std::string(e.kod)},
                        {"GRUPA", std::string(e.grupa)},
                        {"BRANZA", std::string(e.branza)}}))
            return nullptr;
    }
    t->go_top();
    return t;
}

}  // namespace orb::vehicles
