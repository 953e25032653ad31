// Calls that go by name (messages, tweens' callbacks, classes looked up by name) resolve only at run time:
// every name the game's code passes must be one that some registered class answers to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/Reflection.h"
#include "platform/Rendering.h"

namespace {

struct Found {
  std::set<std::string> operations, classes;
  std::set<std::pair<std::string, std::string>> members;  // "Class.Member": a bound call or a path
  std::set<std::string> where;  // "file: name" of each, for the failure message
};

/// The names in string literals at the call sites of the by-name calls, across the sources (comments aside).
Found ScanSources() {
  // An operation name as the first string literal of the call.
  const std::regex operationCalls[] = {
      std::regex(R"re(SendMessage\([^;"]*"(\w+)\")re"),
      std::regex(R"re(\bSend\("(\w+)\")re"),
      std::regex(R"re(\.on(?:Update|Complete)\((?:[^;"]*,\s*)?"(\w+)\")re"),
      std::regex(R"re(\bInvoke\([^;"]*"(\w+)\"\))re"),
      // The meters' goals: {value, "meter", scene, "Message"}.
      std::regex(R"re(\{\s*\d+,\s*"\w+",\s*scene::\w+,\s*"(\w+)"\s*\})re"),
  };
  const std::regex classLookups[] = {
      std::regex(R"re(Registry::Get\(\)\.Find\("(\w+)"\))re"),
  };
  const std::regex member(R"re("([A-Z]\w+)\.([A-Z]\w+)")re");
  const std::regex comment(R"re(//[^\n]*)re");
  Found found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TH_TEST_DIR "/../src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = std::regex_replace(text.str(), comment, "");
    const std::string file = entry.path().filename().string();
    auto collect = [&](const std::regex& re, std::set<std::string>& into) {
      for (std::sregex_iterator it(source.begin(), source.end(), re), end; it != end; ++it) {
        into.insert((*it)[1].str());
        found.where.insert(file + ": " + (*it)[1].str());
      }
    };
    for (const std::regex& re : operationCalls) collect(re, found.operations);
    for (const std::regex& re : classLookups) collect(re, found.classes);
    for (std::sregex_iterator it(source.begin(), source.end(), member), end; it != end; ++it)
      found.members.insert({(*it)[1].str(), (*it)[2].str()});
  }
  return found;
}

}  // namespace

TEST(NameCalls, EveryNameTheGamePassesResolves) {
  RegisterAllTypes();
  const Found found = ScanSources();
  // The scan reads the call sites it is meant to: a few names known to be passed by each kind of call.
  for (const char* op : {"ShowScoreBoard", "CarCrash", "OpenGameOverScreen", "Level4up", "MoveCollectible"})
    EXPECT_TRUE(found.operations.count(op)) << op << " not found at its call site";
  EXPECT_TRUE(found.classes.count("Button"));
  EXPECT_TRUE(found.classes.count("SceneLoadError"));
  EXPECT_TRUE(found.members.count({"HUD", "RetryGame"}));
  const Registry& registry = Registry::Get();
  for (const std::string& op : found.operations)
    EXPECT_TRUE(registry.HasOperation(op)) << "no class has an operation " << op;
  for (const std::string& cls : found.classes) EXPECT_TRUE(registry.Find(cls)) << "no class " << cls;
  for (const auto& [cls, name] : found.members) {
    const TypeInfo* t = registry.Find(cls);
    EXPECT_TRUE(t && (t->FindOp(name) || t->FindField(name))) << cls << " has no member " << name;
  }
}

class UnknownNames : public EngineTest {};

TEST_F(UnknownNames, AreReportedOnceInTheLog) {
  GameObject* go = scene().Create("Receiver");
  Component* light = go->AddComponent(TypeOf<Light>());
  Log::TakeNew();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SendMessage(go, "NoClassHasThisOperation"), 0);
    EXPECT_EQ(SendMessage(nullptr, "NoClassHasThisOperation"), 0);
    EXPECT_EQ(SendMessage(go, "PauseGame"), 0);  // a known operation no component here has: no report
    EXPECT_FALSE(Invoke(InstanceRef{static_cast<void*>(light), light->type(), light->handle()}, "Fly"));
  }
  int sends = 0, invokes = 0, others = 0;
  for (const std::string& line : Log::TakeNew()) {
    if (line == "SendMessage: no class has an operation NoClassHasThisOperation") ++sends;
    else if (line.find("has no operation Fly") != std::string::npos) ++invokes;
    else if (line.find("PauseGame") != std::string::npos) ++others;
  }
  EXPECT_EQ(sends, 1);
  EXPECT_EQ(invokes, 1);
  EXPECT_EQ(others, 0);
}
