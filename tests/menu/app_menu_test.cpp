// The menu bar as built for each language, the locale rule, the command and what
// choosing an item does, against a recording application handle.
#include <gtest/gtest.h>

#include <utility>

#include <set>
#include <string>
#include <vector>

#include "host/command.h"
#include "menu/app_menu.h"
#include "menu/commands.h"
#include "runtime/runtime.h"

namespace {

using hm::host::MenuBar;
using hm::host::MenuItem;
using hm::menu::MenuLanguage;

// An application handle that records what the menu code asks of it: accepted menu bars, exit codes
// and emitted events. Setting failure makes it refuse further bars.
class MenuApp : public hm::host::AppHandle {
 public:
  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int code) override { exits.push_back(code); }
  // An empty optional means success and a text is the reason for refusal. The refusal comes first,
  // so bars holds only the accepted ones.
  std::optional<std::string> set_menu_bar(const MenuBar& bar) override {
    if (failure) return failure;
    bars.push_back(bar);
    return std::nullopt;
  }
  // Gives the sink by its recording type, since events() exposes only the base interface, which
  // the menu code uses.
  hm::host::RecordingEventSink& recorder() { return events_; }

  std::vector<MenuBar> bars;
  std::vector<int> exits;
  std::optional<std::string> failure;

 private:
  hm::host::ManagedState state_;
  hm::host::RecordingEventSink events_;
  hm::Runtime runtime_{1};
};

std::vector<std::string> submenu_labels(const MenuBar& bar) {
  std::vector<std::string> out;
  for (const auto& s : bar.submenus) out.push_back(s.label);
  return out;
}

// Each submenu as "id id | id" ("|" a separator).
std::vector<std::string> layout(const MenuBar& bar) {
  std::vector<std::string> out;
  for (const auto& s : bar.submenus) {
    std::string line;
    for (const auto& item : s.items) {
      // The space goes before each entry except the first, so new-tab, a separator and quit become
      // "new-tab | quit" with no space at the end.
      if (!line.empty()) line += ' ';
      line += item.kind == MenuItem::Kind::separator ? "|" : item.id;
    }
    out.push_back(line);
  }
  return out;
}

// Returns the first match. An unknown id gives a marker text, so a failed comparison names the
// missing item.
std::string label_of(const MenuBar& bar, const std::string& id) {
  for (const auto& s : bar.submenus)
    for (const auto& item : s.items)
      if (item.id == id) return item.label;
  return "<missing " + id + ">";
}

MenuBar bar_for(std::string_view locale) { return hm::menu::app_menu(hm::menu::normalize_menu_locale(locale)); }

TEST(AppMenu, SixSubmenusWithTheirItemsAndSeparatorsInOrder) {
  // The two adjacent literals in the fifth entry join into one string, so the list has six entries
  // and the space at the end of the first literal is needed.
  const std::vector<std::string> expected = {
      "new-tab | quit",
      "copy paste | select-all",
      "zoom-in zoom-out zoom-reset | split-toggle",
      "clear reset | settings language-region",
      "install-ai-coding-tools | cool-stuff-ai-openrouter cool-stuff-ai-openai-sharing cool-stuff-ai-nvidia-build "
      "cool-stuff-ai-groq cool-stuff-ai-mistral",
      "privacy-metrics | about",
  };
  // Ids and separators must be the same in every language, because handle_menu_event() works on
  // ids; only the labels differ.
  for (auto language : {MenuLanguage::en, MenuLanguage::es, MenuLanguage::pt_br, MenuLanguage::ja}) {
    SCOPED_TRACE(std::string(hm::menu::menu_language_tag(language)));
    MenuBar bar = hm::menu::app_menu(language);
    EXPECT_EQ(layout(bar), expected);
    for (const auto& s : bar.submenus) {
      EXPECT_FALSE(s.label.empty());
      for (const auto& item : s.items) {
        // Separators are exempt, as only real items need a label.
        if (item.kind == MenuItem::Kind::item) {
          EXPECT_FALSE(item.label.empty()) << item.id;
        }
      }
    }
  }
}

TEST(AppMenu, EnglishLabels) {
  MenuBar bar = bar_for("en");
  EXPECT_EQ(submenu_labels(bar),
            (std::vector<std::string>{"File", "Edit", "View", "Terminal", "Cool Stuff", "Help"}));
  EXPECT_EQ(label_of(bar, "new-tab"), "New Tab");
  EXPECT_EQ(label_of(bar, "quit"), "Exit");
  EXPECT_EQ(label_of(bar, "split-toggle"), "Toggle Split View");
  EXPECT_EQ(label_of(bar, "settings"), "Settings...");
  EXPECT_EQ(label_of(bar, "language-region"), "Language & Region...");
  EXPECT_EQ(label_of(bar, "cool-stuff-ai-openai-sharing"), "Free/low-cost AI: OpenAI data sharing");
  EXPECT_EQ(label_of(bar, "about"), "About Harrowmint");
}

TEST(AppMenu, JapaneseForJaJpWithTheProductNameBeforeTheAboutText) {
  MenuBar bar = bar_for("ja_JP");
  EXPECT_EQ(submenu_labels(bar),
            (std::vector<std::string>{"ファイル", "編集", "表示", "ターミナル", "おすすめ", "ヘルプ"}));
  EXPECT_EQ(label_of(bar, "new-tab"), "新しいタブ");
  EXPECT_EQ(label_of(bar, "quit"), "終了");
  EXPECT_EQ(label_of(bar, "zoom-reset"), "ズームをリセット");
  EXPECT_EQ(label_of(bar, "install-ai-coding-tools"), "vibe インストールガイドを開く");
  EXPECT_EQ(label_of(bar, "cool-stuff-ai-groq"), "無料または低コスト AI: Groq");
  // Found by position rather than by id, so this also pins the about entry as the last item of the
  // last submenu.
  EXPECT_EQ(bar.submenus.back().items.back().label, "Harrowmint について");
}

TEST(AppMenu, SpanishAndPortugueseLabelsArePlainAscii) {
  MenuBar es = bar_for("es");
  EXPECT_EQ(submenu_labels(es),
            (std::vector<std::string>{"Archivo", "Editar", "Ver", "Terminal", "Cosas geniales", "Ayuda"}));
  EXPECT_EQ(label_of(es, "new-tab"), "Nueva pestana");
  EXPECT_EQ(label_of(es, "settings"), "Configuracion...");
  EXPECT_EQ(label_of(es, "about"), "Acerca de Harrowmint");

  MenuBar pt = bar_for("pt-BR");
  EXPECT_EQ(submenu_labels(pt),
            (std::vector<std::string>{"Arquivo", "Editar", "Exibir", "Terminal", "Coisas legais", "Ajuda"}));
  EXPECT_EQ(label_of(pt, "paste"), "Colar");
  EXPECT_EQ(label_of(pt, "split-toggle"), "Alternar visualizacao dividida");
  EXPECT_EQ(label_of(pt, "about"), "Sobre Harrowmint");

  for (const MenuBar* bar : {&es, &pt}) {
    for (const auto& s : bar->submenus) {
      std::string all = s.label;
      for (const auto& item : s.items) all += item.label;
      // The bytes are read as unsigned char because plain char may be signed; a byte such as 0xC3
      // would then be negative and pass the comparison.
      for (unsigned char c : all) EXPECT_LT(c, 0x80) << all;
    }
  }
}

TEST(AppMenu, LocaleTextChoosesTheLabelSet) {
  // Blanks around the text are dropped, including the Unicode ones, and case is ignored. Only the
  // part before the first - or _ counts and it must match exactly: pt- is Portuguese, but ptx and
  // ptbr fall back to English, as does -es, whose first part is empty.
  const std::pair<const char*, MenuLanguage> cases[] = {
      {"en", MenuLanguage::en},          {"", MenuLanguage::en},
      {"pt_BR", MenuLanguage::pt_br},    {"pt-BR", MenuLanguage::pt_br},
      {"pt-PT", MenuLanguage::pt_br},    {"PT", MenuLanguage::pt_br},
      {"pt", MenuLanguage::pt_br},       {"ptbr", MenuLanguage::en},
      {"ptx", MenuLanguage::en},         {" ES-mx ", MenuLanguage::es},
      {"es", MenuLanguage::es},          {"ES_es", MenuLanguage::es},
      {"ja", MenuLanguage::ja},          {"ja_JP", MenuLanguage::ja},
      {"jp", MenuLanguage::en},          {"fr-FR", MenuLanguage::en},
      {"zh-hans", MenuLanguage::en},     {"\t\u3000ja\u00a0\n", MenuLanguage::ja},
      {"pt-", MenuLanguage::pt_br},      {"e s", MenuLanguage::en},
      {"es\xff", MenuLanguage::en},      {"-es", MenuLanguage::en},
  };
  // Tags are compared instead of enum values so that a failure prints readable text.
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(hm::menu::menu_language_tag(hm::menu::normalize_menu_locale(locale)),
              hm::menu::menu_language_tag(language))
        << '"' << locale << '"';
}

TEST(AppMenu, BuildSetsTheChosenBarAndPassesAFailureOn) {
  MenuApp app;
  EXPECT_EQ(hm::menu::build_app_menu(app, "en"), std::nullopt);
  EXPECT_EQ(hm::menu::build_app_menu(app, "pt-PT"), std::nullopt);
  ASSERT_EQ(app.bars.size(), 2u);
  EXPECT_EQ(app.bars[0].submenus[0].label, "File");
  EXPECT_EQ(app.bars[1].submenus[0].label, "Arquivo");

  // From here on the handle refuses. The reason must come back unchanged, and the count stays at
  // two because a refused bar is not recorded.
  app.failure = "menu bar refused";
  EXPECT_EQ(hm::menu::build_app_menu(app, "es"), "menu bar refused");
  EXPECT_EQ(app.bars.size(), 2u);

  // A host without menus says so instead of pretending.
  struct Bare : hm::host::AppHandle {
    // set_menu_bar() is left at the base class version, which is what makes this a host without
    // menus.
    hm::host::ManagedState s;
    hm::host::RecordingEventSink e;
    hm::host::ManagedState& state() override { return s; }
    hm::host::EventSink& events() override { return e; }
    // Throws so that the test fails if building a menu ever starts to use the runtime.
    hm::Runtime& runtime() override { throw std::logic_error("unused"); }
    void request_exit(int) override {}
  } bare;
  EXPECT_EQ(hm::menu::build_app_menu(bare, "en"), "this host has no menu bar");
}

TEST(AppMenu, ChoosingAnItem) {
  MenuApp app;
  // Ids are not checked against the menu: an unknown one is sent on like the others, in the order
  // chosen.
  for (const char* id : {"new-tab", "split-toggle", "about", "no-such-item"}) hm::menu::handle_menu_event(app, id);
  auto events = app.recorder().events();
  ASSERT_EQ(events.size(), 4u);
  std::vector<std::string> payloads;
  for (const auto& e : events) {
    EXPECT_EQ(e.name, "menu-event");
    EXPECT_EQ(e.label, "");  // every window
    payloads.push_back(e.payload.get<std::string>());
  }
  EXPECT_EQ(payloads, (std::vector<std::string>{"new-tab", "split-toggle", "about", "no-such-item"}));
  EXPECT_TRUE(app.exits.empty());

  // The four earlier events are cleared so that the empty check below speaks for quit alone, which
  // asks for exit code 0 and emits nothing.
  app.recorder().clear();
  hm::menu::handle_menu_event(app, "quit");
  EXPECT_EQ(app.exits, std::vector<int>{0});
  EXPECT_TRUE(app.recorder().events().empty());

  // Only the exact id quits.
  hm::menu::handle_menu_event(app, "Quit");
  // The exit count is still the one from before, and the differently cased id went out as an
  // ordinary event.
  EXPECT_EQ(app.exits.size(), 1u);
  EXPECT_EQ(app.recorder().events().size(), 1u);
}

// The outcome of one command: ok tells whether value or error carries the answer.
struct Answer {
  bool ok = false;
  nlohmann::json value;
  std::string error;
};

// Writes the reply into an Answer owned by the caller, which must outlive this object because only
// a reference is kept.
class Captured : public hm::host::Reply {
 public:
  explicit Captured(Answer& out) : out_(out) {}
  void resolve(nlohmann::json value) override { out_ = {true, std::move(value), {}}; }
  void reject(std::string error) override { out_ = {false, nullptr, std::move(error)}; }

 private:
  Answer& out_;
};

// Runs rebuild_app_menu through the command table, as a call from the main window. The answer is a
// local that the reply writes to by reference, so the command has to reply before dispatch()
// returns. A false result from dispatch() also fails the test.
Answer call(hm::host::CommandTable& table, MenuApp& app, nlohmann::json args) {
  Answer answer;
  hm::host::Call c;
  c.command = "rebuild_app_menu";
  c.args = std::move(args);
  c.window_label = "main";
  c.app = &app;
  EXPECT_TRUE(table.dispatch(std::move(c), hm::host::Responder(std::make_shared<Captured>(answer))));
  return answer;
}

TEST(AppMenu, RebuildCommand) {
  hm::host::CommandTable table;
  hm::menu::register_menu_commands(table);
  MenuApp app;

  Answer ok = call(table, app, {{"locale", "ja_JP"}});
  EXPECT_TRUE(ok.ok) << ok.error;
  // Success carries no data, so the reply is JSON null.
  EXPECT_EQ(ok.value, nullptr);
  ASSERT_EQ(app.bars.size(), 1u);
  EXPECT_EQ(app.bars[0].submenus[0].label, "ファイル");

  app.failure = "menu bar refused";
  // The host's refusal must reach the caller as a rejection with the same text.
  Answer failed = call(table, app, {{"locale", "en"}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "menu bar refused");

  // The handle still refuses bars here, yet the error speaks of locale, so the missing argument is
  // noticed before a menu bar is tried.
  Answer missing = call(table, app, nlohmann::json::object());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("locale"), std::string::npos) << missing.error;
  EXPECT_EQ(app.bars.size(), 1u);
}

}  // namespace
