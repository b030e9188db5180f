/*
 * Builds the menu bar from one flat table of rows and acts on the item chosen. A locale text is
 * reduced to a MenuLanguage, whose value selects the label column; app_menu then walks the rows in
 * order, and build_app_menu hands the finished bar to the application. Relabelling repeats the
 * whole path and replaces the bar. Item ids are the same in every language, so handle_menu_event
 * does not depend on the labels shown.
 */
#include "menu/app_menu.h"

#include <array>

#include "text/white_space.h"

namespace hm::menu {

namespace {

using hm::host::MenuBar;
using hm::host::MenuItem;
using hm::host::Submenu;

// One line of the menu: a submenu's title, an item or a separator. Labels in the order of
// MenuLanguage: en, es, pt-BR, ja. The Spanish and Portuguese labels are plain ASCII.
struct Line {
  enum Kind { submenu, item, separator } kind;
  // Empty for submenus and separators, where it is not read. For items it is the text
  // handle_menu_event compares and forwards, so changing one also affects the pages that listen
  // for it.
  const char* id;
  // Indexed by the numeric value of MenuLanguage, so a new or moved enumerator needs the same
  // change in every row. A row with fewer than four labels still compiles but leaves null
  // pointers, from which no std::string may be built.
  std::array<const char*, 4> labels;
};

constexpr Line kSeparator{Line::separator, "", {"", "", "", ""}};

// "{}" in the about label is the product name.
constexpr Line kLines[] = {
    {Line::submenu, "", {"File", "Archivo", "Arquivo", "ファイル"}},
    {Line::item, "new-tab", {"New Tab", "Nueva pestana", "Nova aba", "新しいタブ"}},
    kSeparator,
    {Line::item, "quit", {"Exit", "Salir", "Sair", "終了"}},

    {Line::submenu, "", {"Edit", "Editar", "Editar", "編集"}},
    {Line::item, "copy", {"Copy", "Copiar", "Copiar", "コピー"}},
    {Line::item, "paste", {"Paste", "Pegar", "Colar", "貼り付け"}},
    kSeparator,
    {Line::item, "select-all", {"Select All", "Seleccionar todo", "Selecionar tudo", "すべて選択"}},

    {Line::submenu, "", {"View", "Ver", "Exibir", "表示"}},
    {Line::item, "zoom-in", {"Zoom In", "Acercar", "Ampliar", "拡大"}},
    {Line::item, "zoom-out", {"Zoom Out", "Alejar", "Reduzir", "縮小"}},
    {Line::item, "zoom-reset", {"Reset Zoom", "Restablecer zoom", "Redefinir zoom", "ズームをリセット"}},
    kSeparator,
    {Line::item, "split-toggle",
     {"Toggle Split View", "Alternar vista dividida", "Alternar visualizacao dividida", "分割表示を切り替え"}},

    {Line::submenu, "", {"Terminal", "Terminal", "Terminal", "ターミナル"}},
    {Line::item, "clear", {"Clear", "Limpiar", "Limpar", "クリア"}},
    {Line::item, "reset", {"Reset", "Restablecer", "Redefinir", "リセット"}},
    kSeparator,
    {Line::item, "settings", {"Settings...", "Configuracion...", "Configuracoes...", "設定..."}},
    {Line::item, "language-region",
     {"Language & Region...", "Idioma y region...", "Idioma e regiao...", "言語と地域..."}},

    {Line::submenu, "", {"Cool Stuff", "Cosas geniales", "Coisas legais", "おすすめ"}},
    {Line::item, "install-ai-coding-tools",
     {"Open vibe install guide", "Abrir guia de instalacion vibe", "Abrir guia de instalacao vibe",
      "vibe インストールガイドを開く"}},
    kSeparator,
    {Line::item, "cool-stuff-ai-openrouter",
     {"Free/low-cost AI: OpenRouter", "IA gratis o de bajo costo: OpenRouter",
      "IA gratis ou de baixo custo: OpenRouter", "無料または低コスト AI: OpenRouter"}},
    {Line::item, "cool-stuff-ai-openai-sharing",
     {"Free/low-cost AI: OpenAI data sharing", "IA gratis o de bajo costo: OpenAI data sharing",
      "IA gratis ou de baixo custo: OpenAI data sharing", "無料または低コスト AI: OpenAI data sharing"}},
    {Line::item, "cool-stuff-ai-nvidia-build",
     {"Free/low-cost AI: NVIDIA Build", "IA gratis o de bajo costo: NVIDIA Build",
      "IA gratis ou de baixo custo: NVIDIA Build", "無料または低コスト AI: NVIDIA Build"}},
    {Line::item, "cool-stuff-ai-groq",
     {"Free/low-cost AI: Groq", "IA gratis o de bajo costo: Groq", "IA gratis ou de baixo custo: Groq",
      "無料または低コスト AI: Groq"}},
    {Line::item, "cool-stuff-ai-mistral",
     {"Free/low-cost AI: Mistral", "IA gratis o de bajo costo: Mistral", "IA gratis ou de baixo custo: Mistral",
      "無料または低コスト AI: Mistral"}},

    {Line::submenu, "", {"Help", "Ayuda", "Ajuda", "ヘルプ"}},
    {Line::item, "privacy-metrics",
     {"Privacy and Metrics", "Privacidad y metricas", "Privacidade e metricas", "プライバシーとメトリクス"}},
    kSeparator,
    {Line::item, "about", {"About {}", "Acerca de {}", "Sobre {}", "{} について"}},
};

// Replaces the first "{}" only and returns labels without one unchanged. In "About {}" it is found
// at position 6, and its two characters give way to the name; the placeholder may also stand
// first, as in the Japanese label.
std::string fill_product_name(std::string label) {
  if (auto at = label.find("{}"); at != std::string::npos) label.replace(at, 2, kProductName);
  return label;
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run.
std::string_view menu_language_tag(MenuLanguage language) {
  switch (language) {
    case MenuLanguage::es: return "es";
    case MenuLanguage::pt_br: return "pt-BR";
    case MenuLanguage::ja: return "ja";
    // Leaves the switch for the shared return, which also covers a value outside the enumerators.
    case MenuLanguage::en: break;
  }
  return "en";
}

MenuLanguage normalize_menu_locale(std::string_view locale) {
  std::string tag(hm::text::trim_white_space(locale));
  // Converts ASCII by hand, so the result does not depend on the process locale and other bytes
  // pass through unchanged. " PT_br " becomes "pt-br" and selects pt_br.
  for (char& c : tag) {
    if (c == '_') c = '-';
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  auto is_language = [&](std::string_view language) {
    // A longer tag must have "-" right after the language: "pt-br" matches "pt" because its third
    // character is "-", while "ptx" has "x" there. Testing the size first keeps that index in
    // range.
    return tag == language || (tag.size() > language.size() && tag.compare(0, language.size(), language) == 0 &&
                               tag[language.size()] == '-');
  };
  if (is_language("pt")) return MenuLanguage::pt_br;
  if (is_language("es")) return MenuLanguage::es;
  if (is_language("ja")) return MenuLanguage::ja;
  return MenuLanguage::en;
}

MenuBar app_menu(MenuLanguage language) {
  const auto column = static_cast<size_t>(language);
  MenuBar bar;
  // Every item or separator joins the submenu opened last, so the table must begin with a submenu
  // row; back() on an empty list is undefined. The first four rows become one submenu with three
  // entries: new-tab, a separator and quit.
  for (const Line& line : kLines) {
    if (line.kind == Line::submenu) {
      bar.submenus.push_back(Submenu{line.labels[column], {}});
    } else if (line.kind == Line::separator) {
      bar.submenus.back().items.push_back(MenuItem::separator());
    } else {
      bar.submenus.back().items.push_back(
          MenuItem{MenuItem::Kind::item, line.id, fill_product_name(line.labels[column])});
    }
  }
  return bar;
}

std::optional<std::string> build_app_menu(hm::host::AppHandle& app, std::string_view locale) {
  // Any locale text resolves to some label set, so an unknown one is no error; the text returned
  // comes from set_menu_bar alone.
  return app.set_menu_bar(app_menu(normalize_menu_locale(locale)));
}

void handle_menu_event(hm::host::AppHandle& app, const std::string& id) {
  if (id == "quit") {
    app.request_exit(0);
    // Returns before the emit below, so the pages get no "menu-event" for quit.
    return;
  }
  // An id that no page handles is forwarded all the same; a failed send is not reported.
  (void)app.events().emit("menu-event", id);
}

}  // namespace hm::menu
