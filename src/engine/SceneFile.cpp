/*
 * Turns scene JSON into SceneFile descriptions, without creating any object, and reads the list
 * that gives scenes their build indexes. ParseInto handles one file: it checks the nesting, parses
 * the text, then takes includes, prefabs and objects in that order, and included files recurse
 * into the same SceneFile. Parser fills one ObjectDesc at a time: Instance copies a prefab, then
 * Object lays the written keys over it. One Budget is shared by the whole recursion. A failure
 * stores path, line and reason in `error` and returns false all the way up to ParseSceneFile.
 */
#include "engine/SceneFile.h"

#include <nlohmann/json.hpp>

#include "engine/AssetDir.h"
#include "platform/Reflection.h"
#include "platform/SafeFile.h"

using json = nlohmann::json;

ComponentFields::ComponentFields() : json_(std::make_unique<json>(json::object())) {}
ComponentFields::ComponentFields(json value) : json_(std::make_unique<json>(std::move(value))) {}
// Copies clone the JSON. If they shared it, an instance overriding a field would change the prefab
// and its other instances.
ComponentFields::ComponentFields(const ComponentFields& other) : json_(std::make_unique<json>(*other.json_)) {}
// A moved-from object holds a null pointer: it may be assigned to or destroyed, but not copied.
ComponentFields::ComponentFields(ComponentFields&&) noexcept = default;
ComponentFields& ComponentFields::operator=(const ComponentFields& other) {
  json_ = std::make_unique<json>(*other.json_);
  return *this;
}
ComponentFields& ComponentFields::operator=(ComponentFields&&) noexcept = default;
ComponentFields::~ComponentFields() = default;

namespace {

// Lines count from 1, and an offset past the end gives the last line. The scan starts at the top
// of the text each time, so it is used only once there is an error to report.
int LineAt(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

/// Line of the first occurrence of `needle` at or after `from` (the text of the offending entry).
int LineOf(const std::string& text, const std::string& needle, size_t& from) {
  const size_t at = text.find(needle, from);
  // 0 means not found, which no real line can be; `from` then stays where it was.
  if (at == std::string::npos) return 0;
  from = at + 1;
  return LineAt(text, at);
}

// What one scene may cost whatever its files say (the game's largest has some 500 objects in 5 files), so that
// a damaged or hostile file fails with a message instead of exhausting the stack, the memory or the time.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxIncludes = 64;
constexpr int kMaxJsonNesting = 100;
constexpr long kMaxObjects = 20000;

// Passed by reference through every include, so the limits hold for the scene as a whole and not
// for each file.
struct Budget {
  int includes = kMaxIncludes;
  long objects = kMaxObjects;
  long prefabCopies = kMaxObjects;  // descriptions copied from prefabs, which nest into one another
};

/// Objects a description builds, its copies and children included; stops counting past `cap`.
long ObjectsBuilt(const ObjectDesc& d, long cap) {
  long one = 1;
  for (const ObjectDesc& c : d.children) {
    one += ObjectsBuilt(c, cap);
    if (one > cap) return cap + 1;
  }
  // Dividing the cap avoids an overflow in the product. With count 3 and two children that build 1
  // and 4, `one` is 6 and the result 18; under a cap of 20, 6 is not above 20 / 3, but 7 would be
  // and would return 21.
  return one > cap / d.count ? cap + 1 : one * d.count;
}

/// Offset of the first bracket that opens more than `limit` nested arrays and objects, or npos.
size_t TooDeepAt(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets inside text are not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

std::string TooMany() { return "a scene builds more than " + std::to_string(kMaxObjects) + " objects"; }

// `prefabs` refers to the scene's growing list, so each prefab that ParseInto adds is visible to
// the descriptions read after it.
struct Parser {
  const std::string& path;
  const std::string& text;
  std::string& error;
  const decltype(SceneFile::prefabs)& prefabs;
  Budget& budget;
  size_t cursor = 0;

  bool Fail(const std::string& needle, const std::string& why) {
    size_t from = cursor;
    int line = LineOf(text, needle, from);
    if (!line) { from = 0; line = LineOf(text, needle, from); }
    error = path + ":" + std::to_string(line ? line : 1) + ": " + why;
    return false;
  }

  bool Vec(const json& j, const char* key, Vector3& out) {
    // A missing key counts as success and leaves `out` alone, which is how an instance keeps its
    // prefab's value.
    if (!j.contains(key)) return true;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      return Fail("\"" + std::string(key) + "\"", std::string("\"") + key + "\" must be three numbers");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }

  // Writes only the keys that are present, because `out` may already hold a prefab's description.
  // After a failure `out` may be half filled, and the whole parse is given up.
  bool Object(const json& j, ObjectDesc& out) {
    if (!j.is_object()) return Fail("{", "an object description must be a JSON object");
    if (j.contains("name")) {
      if (!j["name"].is_string()) return Fail("\"name\"", "\"name\" must be a string");
      out.name = j["name"].get<std::string>();
      // Only the place is kept: the line is counted when there is an error to report.
      const size_t at = text.find("\"" + out.name + "\"", cursor);
      // A name written with JSON escapes may not be found in the raw text; the cursor then stays
      // at the earlier place.
      if (at != std::string::npos) cursor = at + 1;
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return Fail("\"tag\"", "\"tag\" must be a string");
      out.tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return Fail("\"active\"", "\"active\" must be true or false");
      out.active = j["active"].get<bool>();
    }
    if (!Vec(j, "position", out.position) || !Vec(j, "euler", out.euler) || !Vec(j, "scale", out.scale) ||
        !Vec(j, "step", out.step))
      return false;
    if (j.contains("extend")) {
      if (!j["extend"].is_string()) return Fail("\"extend\"", "\"extend\" must be an object path");
      out.extend = j["extend"].get<std::string>();
    }
    if (j.contains("parent")) {
      if (!j["parent"].is_string()) return Fail("\"parent\"", "\"parent\" must be an object path");
      out.parent = j["parent"].get<std::string>();
    }
    if (j.contains("count")) {
      if (!j["count"].is_number_integer() || j["count"].get<int>() < 1 || j["count"].get<int>() > 10000)
        return Fail("\"count\"", "\"count\" must be a whole number from 1 to 10000");
      out.count = j["count"].get<int>();
    }
    if (j.contains("components")) {
      if (!j["components"].is_array()) return Fail("\"components\"", "\"components\" must be a list");
      for (const json& c : j["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return Fail("\"components\"", "a component needs a \"type\"");
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::Get().Find(type);
        if (!info || !info->isComponent) return Fail("\"" + type + "\"", "unknown component class \"" + type + "\"");
        ComponentDesc* existing = nullptr;
        // Matching by class keeps one component of a class per object: a second entry of the same
        // type in one list also merges into the first.
        for (ComponentDesc& d : out.components)
          if (d.type == info) existing = &d;  // a prefab instance overrides the prefab's fields
        json fields = c;
        fields.erase("type");
        // Replaces whole top-level keys: speed 2 laid over speed 1 and loop true leaves speed 2
        // and loop true. A nested object is swapped, not merged.
        if (existing) existing->fields.value().update(fields);
        else out.components.push_back({info, ComponentFields(std::move(fields))});
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) return Fail("\"children\"", "\"children\" must be a list");
      for (const json& c : j["children"]) {
        ObjectDesc child;
        if (!Instance(c, child)) return false;
        // Children written on an instance are added after those copied from the prefab; they do
        // not replace them.
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

  /// An object description; an instance of a prefab (at the root or among children) starts from the
  /// prefab's description and overrides what it names.
  bool Instance(const json& j, ObjectDesc& out) {
    if (j.is_object() && j.contains("prefab")) {
      const std::string pre = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
      bool found = false;
      // The loop does not stop at the first match, so the latest prefab of a name wins, and a file
      // can redefine one that it includes.
      for (auto& [n, desc] : prefabs)
        if (n == pre) {
          // Charged before the copy is made, because nested prefabs grow fast. If each holds two
          // of the one before, the sizes run 1, 3, 7, 15, and the thirteenth such step is refused.
          if ((budget.prefabCopies -= ObjectsBuilt(*desc, budget.prefabCopies)) < 0) return Fail("\"prefab\"", TooMany());
          out = *desc;
          found = true;
        }
      if (!found) return Fail("\"prefab\"", "unknown prefab \"" + pre + "\"");
    }
    return Object(j, out);
  }
};

bool ParseInto(const std::string& path, SceneFile& file, std::string& error, int depth, Budget& budget) {
  if (depth > kMaxIncludeDepth) {
    error = path + ":1: includes nest too deeply";
    return false;
  }
  const files::Text read = files::ReadBounded(path, kMaxSceneFileBytes);
  if (read.status != files::Text::Ok) {
    error = path + ":1: cannot read the scene file" + (read.why.empty() ? std::string() : ": it " + read.why);
    return false;
  }
  const std::string& text = read.text;
  // Must come before the values are walked: Instance and Object call each other once per level of
  // children.
  if (const size_t at = TooDeepAt(text, kMaxJsonNesting); at != std::string::npos) {
    error = path + ":" + std::to_string(LineAt(text, at)) + ": nested more than " + std::to_string(kMaxJsonNesting) +
            " levels deep";
    return false;
  }
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    // The library counts bytes from 1, so one is taken off to get an offset; 0 is kept from
    // wrapping around.
    error = path + ":" + std::to_string(LineAt(text, e.byte ? e.byte - 1 : 0)) + ": " + e.what();
    return false;
  } catch (const json::exception& e) {
    // A number too large for any JSON number type; the message quotes it, which finds its line.
    const std::string what = e.what();
    const size_t open = what.find('\''), close = what.rfind('\'');
    size_t from = 0;
    const int line = open < close ? LineOf(text, what.substr(open + 1, close - open - 1), from) : 0;
    error = path + ":" + std::to_string(line ? line : 1) + ": " + what;
    return false;
  }
  Parser p{path, text, error, file.prefabs, budget};
  if (!root.is_object()) return p.Fail("", "a scene file must be a JSON object");
  if (root.contains("name") && !root["name"].is_string()) return p.Fail("\"name\"", "\"name\" must be a string");
  // Set before the includes are read, so the outermost name wins; an included file's name counts
  // only if the files above it gave none.
  if (file.name.empty()) file.name = root.value("name", "");
  // Included parts come first: their prefabs and objects belong to this scene as if written here.
  if (root.contains("include")) {
    if (!root["include"].is_array()) return p.Fail("\"include\"", "\"include\" must be a list of file names");
    // Without a slash, npos + 1 wraps to 0 and the folder is empty, so includes are looked up
    // relative to the working directory.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    for (const json& inc : root["include"]) {
      if (!inc.is_string() || inc.get<std::string>().find("..") != std::string::npos)
        return p.Fail("\"include\"", "an include names a file in the scene folder");
      // Counts every include, repeats too: a file included twice adds its objects twice. One that
      // includes itself ends at the depth limit.
      if (--budget.includes < 0)
        return p.Fail("\"include\"", "a scene includes more than " + std::to_string(kMaxIncludes) + " files");
      if (!ParseInto(folder + inc.get<std::string>(), file, error, depth + 1, budget)) return false;
    }
  }
  if (root.contains("prefabs")) {
    if (!root["prefabs"].is_object()) return p.Fail("\"prefabs\"", "\"prefabs\" must be an object of named descriptions");
    // The library walks keys in sorted order, not as written. A prefab can therefore use those of
    // included files and those whose names sort before its own, and cannot contain itself.
    for (auto& [name, desc] : root["prefabs"].items()) {
      auto d = std::make_shared<ObjectDesc>();
      // The key is the default name; a "name" in the description replaces it, and instances
      // inherit the result.
      d->name = name;
      if (!p.Object(desc, *d)) return false;
      if (ObjectsBuilt(*d, kMaxObjects) > kMaxObjects) return p.Fail("\"" + name + "\"", TooMany());
      file.prefabs.emplace_back(name, std::move(d));
    }
  }
  if (root.contains("objects") && !root["objects"].is_array()) return p.Fail("\"objects\"", "\"objects\" must be a list");
  // An included file may hold prefabs alone; only the outermost file fails, and only when no
  // include brought objects either.
  if (!root.contains("objects") && depth == 0 && file.objects.empty())
    return p.Fail("\"objects\"", "a scene file needs an \"objects\" list");
  for (const json& o : root.value("objects", json::array())) {
    ObjectDesc d;
    if (!p.Instance(o, d)) return false;
    // The remaining budget is the cap, so a description that exceeds it returns one more than is
    // left and the balance drops to -1.
    budget.objects -= ObjectsBuilt(d, budget.objects);
    if (budget.objects < 0) return p.Fail("\"" + d.name + "\"", TooMany());
    file.objects.push_back(std::move(d));
  }
  return true;
}

}  // namespace

std::optional<SceneFile> ParseSceneFile(const std::string& path, std::string& error) {
  SceneFile file;
  file.path = path;
  Budget budget;
  if (!ParseInto(path, file, error, 0, budget)) return std::nullopt;
  return file;
}

int SceneList::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

const SceneList& BuildSceneList() {
  // Built on the first call and kept, so SetAssetDir must run before that; a later change does not
  // reach this list.
  static const SceneList list = [] {
    SceneList l;
    const files::Text read = files::ReadBounded(AssetDir() + "/scenes/scenes.json", kMaxSceneFileBytes);
    // With exceptions off, malformed text gives a discarded value that is no array. The list then
    // stays empty and LoadNow refuses every index.
    const json j = json::parse(read.text, nullptr, false);
    if (j.is_array())
      for (const json& e : j)
        if (e.is_string()) {
          // Both lists grow together so that one index serves both. Entries that are not strings
          // take no index: in "Menu", 5, "Level" the last one gets 1.
          l.names.push_back(e.get<std::string>());
          l.files.push_back(AssetDir() + "/scenes/" + e.get<std::string>() + ".json");
        }
    return l;
  }();
  return list;
}
