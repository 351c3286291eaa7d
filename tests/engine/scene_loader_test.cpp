// Scene files: a good scene loads with references bound; each broken scene
// is refused with errors naming the file, the object path and the field, and
// leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/scene_loader.h"
#include "engine/look/look.h"
#include "engine/scene/scene_parts.h"
#include "engine/ui/register.h"

using namespace engine;

namespace {

// Has one registered field of each kind the tests feed from JSON: whole number, float, enum, list
// of object references, component reference and object reference. The awake flag is left
// unregistered, so only Awake() can set it and a scene cannot fake it.
struct Marker : Component {
    int count = 0;
    float weight = 1.0f;
    Shape shape = Shape::box;
    std::vector<Ref<GameObject>> points;
    // A scene gives an object path here, not a component. The loader looks up the object and binds
    // its MeshLook, so a path to an object without one is an error.
    Ref<MeshLook> look;
    // Filled with "template:Item" in the good scene. The prefix selects a template instead of an
    // object in the scene.
    Ref<GameObject> spawn;
    void Awake() override { awake = true; }
    bool awake = false;
};

// Registered with NonEmpty(), so "steps": [] is refused although an empty list has the right type.
struct Rule : Component {
    std::vector<int> steps;
};

// GoogleTest builds a new fixture for each TEST_F, so the world, registry and directory are not
// shared between tests. Cases looped over inside one test do share them.
class SceneLoaderTest : public ::testing::Test {
protected:
    // Must stay above world: members are constructed in declaration order and the world is given
    // the clock.
    VirtualClock clock;
    World world{clock, AddSceneParts};
    ComponentRegistry registry;
    std::filesystem::path dir;

    // The strings given here are the type names and keys that scenes must use, and they come back
    // in the error paths, as in "components[0].Marker.count".
    void SetUp() override {
        registry.Register<MeshLook>("MeshLook")
            .Field("shape", &MeshLook::shape)
            .Field("size", &MeshLook::size);
        registry.Register<Marker>("Marker")
            .Field("count", &Marker::count)
            .Field("weight", &Marker::weight)
            .Field("shape", &Marker::shape)
            .Field("points", &Marker::points)
            .Field("look", &Marker::look)
            .Field("spawn", &Marker::spawn);
        registry.Register<Rule>("Rule").Field("steps", &Rule::steps).NonEmpty();
        world.registry = &registry;
        // The test name keeps the directories of different tests apart, so one test's scene.json
        // cannot be picked up by another.
        dir = std::filesystem::temp_directory_path() /
              ("cellblock-loader-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces a file of the same name and returns its full path for LoadScene().
    std::string Write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a loader opens it.
        std::ofstream(p) << text;
        return p.string();
    }
};

// Loads one scene that uses every reference form: a path, a root name, a component reference, a
// template and a reference inside an included file.
TEST_F(SceneLoaderTest, GoodSceneLoadsWithReferencesTemplatesAndIncludes) {
    // "Body" is a path from the template's own root, unlike "Room/A" below, which starts at a
    // scene root.
    Write("item.json", R"({"name": "Item", "components": [{"type": "Marker", "look": "Body"}],
                           "children": [{"name": "Body", "components": [{"type": "MeshLook", "shape": "sphere"}]}]})");
    // Both the parent and the points name objects that exist only in the including scene, so the
    // included file makes sense only together with it.
    Write("more.json", R"({"objects": [{"name": "Extra", "parent": "Room",
                            "components": [{"type": "Marker", "points": ["Room/A", "Room"]}]}]})");
    // Room refers to B, which comes later in the list, so its references cannot be bound until the
    // objects after it have been created.
    const std::string scene = Write("scene.json", R"({
      "templates": ["item.json"],
      "include": ["more.json"],
      "objects": [
        {"name": "Room", "position": [1, 0, 2], "rotation": [0, 90, 0],
         "components": [{"type": "Marker", "count": 3, "shape": "disc", "points": ["Room/A", "B"],
                         "look": "Room/A", "spawn": "template:Item"}],
         "children": [{"name": "A", "active": false, "components": [{"type": "MeshLook", "size": [1, 2, 3]}]}]},
        {"name": "B", "tag": "Stock"}
      ]})");
    SceneLoader loader(world, registry);
    loader.LoadScene(scene);
    // The result is asked for once loading is complete. ASSERT stops the test here on failure,
    // because the lines below dereference what was loaded.
    ASSERT_TRUE(loader.Finish()) << loader.ErrorText();

    GameObject* room = world.Find("Room");
    ASSERT_NE(room, nullptr);
    auto* m = room->GetComponent<Marker>();
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->shape, Shape::disc);
    EXPECT_TRUE(m->awake);
    // The scene gives rotation as Euler angles in degrees. The tolerance allows for float
    // rounding.
    EXPECT_NEAR(room->transform.eulerAngles().y, 90.0f, 1e-3f);
    ASSERT_EQ(m->points.size(), 2u);
    EXPECT_EQ(m->points[0].Get(), world.Find("Room/A"));
    EXPECT_EQ(m->points[1].Get(), world.Find("B"));
    EXPECT_EQ(m->look.Get(), world.Find("Room/A")->GetComponent<MeshLook>());
    // An inactive object is still created, can still be found by path, and has already served as a
    // reference target above.
    EXPECT_FALSE(world.Find("Room/A")->activeSelf());
    EXPECT_EQ(world.Find("B")->tag, "Stock");
    // The included root went under its named parent.
    EXPECT_EQ(world.Find("Room/Extra")->GetComponent<Marker>()->points[0].Get(), world.Find("Room/A"));

    // The template is outside the scene, with its internal reference bound
    // inside it, and spawns a copy that points into the copy.
    ASSERT_TRUE(m->spawn);
    EXPECT_TRUE(m->spawn->IsTemplate());
    EXPECT_EQ(world.Find("Item"), nullptr);
    // GLM takes w first, so this quaternion is the identity rotation.
    GameObject* copy = world.Instantiate(*m->spawn, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // Compares against the copy's own Body. A reference copied unchanged would still point at the
    // template's Body and fail here.
    EXPECT_EQ(copy->GetComponent<Marker>()->look.Get(), copy->FindChild("Body")->GetComponent<MeshLook>());
}

TEST_F(SceneLoaderTest, BrokenScenesAreRefusedWithFileObjectAndField) {
    struct Case {
        const char* what;
        const char* scene;
        // Matched as a substring, so a case may leave out the file name or the object path when it
        // is not the point.
        const char* expect;  // a piece of the one-line error
    };
    // The numeric cases sit just past a limit. 4294967297 is 2^32 + 1 and would wrap to 1 in 32
    // bits; 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed value; -2147483649
    // is one below the smallest int. 1e39 fits a double but not a float (about 3.4e38), so it gets
    // a range error on its field, while 1e400 does not even fit a double and fails as JSON.
    const Case cases[] = {
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scene.json: A: components[0].type: unknown component type \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "colour": 1}]}]})",
         "scene.json: A: components[0].Marker.colour: unknown field of Marker"},
        {"wrong value type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Marker", "count": "3"}]}]}]})",
         "scene.json: A/B: components[0].Marker.count: expected a number"},
        {"fraction for a whole number",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "count": 1.5}]}]})",
         "A: components[0].Marker.count: expected a whole number"},
        {"unknown enum member",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "shape": "cube"}]}]})",
         "A: components[0].Marker.shape: unknown member \"cube\""},
        {"reference to nothing",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "points": ["A/Gone"]}]}]})",
         "A: components[0].Marker.points[0]: reference \"A/Gone\" resolves to nothing"},
        {"reference lacking the component",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "look": "A"}]}]})",
         "A: components[0].Marker.look: \"A\" has no MeshLook component"},
        {"missing template",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "spawn": "template:X"}]}]})",
         "reference \"template:X\" resolves to nothing"},
        {"empty array that must not be empty",
         R"({"objects": [{"name": "A", "components": [{"type": "Rule", "steps": []}]}]})",
         "A: components[0].Rule.steps: must not be empty"},
        {"unknown object key", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})",
         "A: posiiton: unknown key"},
        {"bad vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "A: position: expected an array of 3"},
        {"not JSON", R"({"objects": [)", "scene.json: not valid JSON"},
        {"missing include", R"({"objects": [], "include": ["gone.json"]})",
         "gone.json: cannot open the file"},
        {"object without name", R"({"objects": [{"tag": "x"}]})", "an object needs a \"name\""},
        {"number beyond a double",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "weight": 1e400}]}]})",
         "scene.json: not valid JSON"},
        {"whole number beyond 32 bits",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "count": 4294967297}]}]})",
         "A: components[0].Marker.count: whole number out of range"},
        {"whole number beyond 64 bits",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "count": 18446744073709551615}]}]})",
         "A: components[0].Marker.count: whole number out of range"},
        {"negative beyond 32 bits",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "count": -2147483649}]}]})",
         "A: components[0].Marker.count: whole number out of range"},
        {"float that overflows",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "weight": 1e39}]}]})",
         "A: components[0].Marker.weight: number out of range"},
        {"position that overflows", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
         "A: position: number out of range"},
        {"duplicate root names", R"({"objects": [{"name": "A"}, {"name": "A"}]})",
         "A: a root object named \"A\" already exists"},
        {"include of itself", R"({"objects": [], "include": ["scene.json"]})", "include cycle:"},
    };
    // The cases share one world, so anything left by one would disturb the next: many of them
    // create a root called "A", and duplicate root names are refused.
    for (const Case& c : cases) {
        // Adds the case name to any failure message, since all cases fail on the same lines.
        SCOPED_TRACE(c.what);
        // The file name is the same for each case because the expected errors contain it and the
        // last case includes itself by that name.
        const std::string scene = Write("scene.json", c.scene);
        SceneLoader loader(world, registry);
        loader.LoadScene(scene);
        EXPECT_FALSE(loader.Finish());
        const std::string text = loader.ErrorText();
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        // No partial start: nothing of the scene is left.
        EXPECT_TRUE(world.roots().empty());
        EXPECT_TRUE(world.templates().empty());
        // The count takes in children as well as roots, so it also catches an object that was
        // created but never attached to a root.
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

TEST_F(SceneLoaderTest, DeepAndWideFilesStopAtTheirLimits) {
    // Each stays within a bounded stack and time, reports one clear error
    // and leaves nothing behind.
    std::string deep;
    // Opens 20,000 nested objects; the leaf and the matching closers follow. The text is valid
    // JSON, so only the depth limit can refuse it.
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "L", "children": [)";
    deep += R"({"name": "L"})";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    // A cycle through two files: neither names itself, so comparing a file with its direct
    // includer would not find it.
    Write("a.json", R"({"include": ["b.json"]})");
    Write("b.json", R"({"include": ["a.json"]})");
    std::string tenTimes;
    for (int i = 0; i < 10; ++i) tenTimes += std::string(i ? ", " : "") + "\"fan.json\"";
    // Names itself ten times. Without a stop, each level would multiply the work by ten.
    Write("fan.json", "{\"include\": [" + tenTimes + "]}");
    // Wide but acyclic: every level names the next one ten times over.
    for (int level = 0; level < 6; ++level) {
        std::string list;
        for (int i = 0; i < 10; ++i)
            list += std::string(i ? ", " : "") + "\"w" + std::to_string(level + 1) + ".json\"";
        Write("w" + std::to_string(level) + ".json", "{\"include\": [" + list + "]}");
    }
    // Valid and without objects, so only the fan-out limit can refuse this chain. Six levels of
    // ten includes would reach this file 10^6 times.
    Write("w6.json", R"({"objects": []})");
    struct Case {
        const char* what;
        // Holds a path, not JSON text as in the test above. It is a std::string because the paths
        // come from temporaries that a plain pointer would outlive.
        std::string scene;
        const char* expect;
    };
    const Case cases[] = {
        {"children nested 20,000 deep", Write("deep.json", "{\"objects\": [" + deep + "]}"),
         "nested deeper than 256 levels"},
        {"two files including each other", (dir / "a.json").string(), "include cycle:"},
        {"a file including itself ten times", (dir / "fan.json").string(), "include cycle:"},
        {"includes fanning out a million times", (dir / "w0.json").string(), "the includes fan out too far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneLoader loader(world, registry);
        loader.LoadScene(c.scene);
        EXPECT_FALSE(loader.Finish());
        const std::string text = loader.ErrorText();
        // The message is cut to 2000 characters so that a failure cannot flood the test output.
        EXPECT_NE(text.find(c.expect), std::string::npos) << text.substr(0, 2000);
        // The error list has to stay short even when the same fault could be met over and over.
        EXPECT_LE(loader.errors().size(), 20u) << text.substr(0, 2000);
        EXPECT_EQ(world.ObjectCount(), 0u);
    }
}

// Expects three errors from one object: the unknown type "Nope", a bool where count needs a
// number, and the unresolved "Z". The last shows that references are still checked after other
// errors.
TEST_F(SceneLoaderTest, EveryErrorIsReportedNotJustTheFirst) {
    const std::string scene = Write("scene.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Nope"}, {"type": "Marker", "count": true, "points": ["Z"]}]}]})");
    SceneLoader loader(world, registry);
    loader.LoadScene(scene);
    EXPECT_FALSE(loader.Finish());
    EXPECT_EQ(loader.errors().size(), 3u) << loader.ErrorText();
}

TEST_F(SceneLoaderTest, NamedKindsMustBeOnesTheGameKnows) {
    // The look kinds are given by the game as data; a misspelt one is refused
    // with the file, the object and the list of names it could have been.
    ComponentRegistry looks;
    // With a list of kinds, FigureLook.kind is checked against it; the registration without a list
    // below accepts any name.
    RegisterLookComponents(looks, {"prisoner", "avatar"});
    ComponentRegistry open;
    RegisterLookComponents(open);
    struct Case {
        const char* what;
        const ComponentRegistry* registry;
        // Raw JSON text, quotes included, so that a case can also pass a bare number.
        const char* kind;
        const char* expect;  // a piece of the error, or null: loads
    };
    const Case cases[] = {
        {"a known kind", &looks, R"("avatar")", nullptr},
        {"an empty kind is a plain figure", &looks, R"("")", nullptr},
        {"a misspelt kind", &looks, R"("prisonr")",
         "scene.json: Guard/Body: components[0].FigureLook.kind: unknown look kind 'prisonr'; known: "
         "prisoner, "
         "avatar"},
        {"the case matters", &looks, R"("Avatar")", "unknown look kind 'Avatar'"},
        {"not a string: the type error alone", &looks, "3", "kind: expected a string"},
        {"no kinds given: any name", &open, R"("prisonr")", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world and the loader must work from the same registry, so it is switched along with
        // each case.
        world.registry = c.registry;
        const std::string scene =
            Write("scene.json", std::string(R"({"objects": [{"name": "Guard", "children": [{"name": "Body",
                "components": [{"type": "FigureLook", "kind": )") +
                                    c.kind + "}]}]}]}");
        SceneLoader loader(world, *c.registry);
        loader.LoadScene(scene);
        const bool loaded = loader.Finish();
        EXPECT_EQ(loaded, c.expect == nullptr) << loader.ErrorText();
        if (c.expect) {
            // Exactly one error: a kind of the wrong type must not also be reported as an unknown
            // kind.
            EXPECT_EQ(loader.errors().size(), 1u) << loader.ErrorText();
            EXPECT_NE(loader.ErrorText().find(c.expect), std::string::npos) << loader.ErrorText();
        }
        // Some cases load successfully and leave a Guard root behind. Without this the next case
        // would be refused for a duplicate root name.
        world.ClearScene();
    }
    // The two registries are locals, while the world lives on until the fixture is destroyed, so
    // it must not keep pointing at them.
    world.registry = &registry;
}

}  // namespace
