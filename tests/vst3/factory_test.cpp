// The module as a host scans it: exported symbols, factory and class information, instance
// creation, and two bundles of the family in one process.
#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/support/bundle_fixture.h"
#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

struct BundleCase {
  const char* product;
  Module& (*module)();
  const char* classId;
  const char* title;
  const char* subcategories;
  const char* version;
  bool factory3;
};

const BundleCase kBundles[] = {
    {"TestEffect",     &effectModule,     "TOVWORLDTsFxVST3", "Efeito de Teste Ação", "Fx|Test",          "0.9.1", true},
    {"TestInstrument", &instrumentModule, "TOVWORLDTsInVST3", "Instrumento de Teste", "Instrument|Synth", "0.9.2", false},
};

void PrintTo(const BundleCase& c, std::ostream* os) { *os << c.product; }

class EveryBundle : public ::testing::TestWithParam<BundleCase> {};

// The names of the symbols a shared object defines for others, read from its dynamic symbol table.
std::set<std::string> exportedSymbols(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (file.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  auto section = [&](size_t i) {
    Elf64_Shdr sh{};
    const size_t at = eh.e_shoff + i * eh.e_shentsize;
    if (at + sizeof sh <= file.size()) std::memcpy(&sh, file.data() + at, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr strings = section(sh.sh_link);
    for (size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, file.data() + sh.sh_offset + k * sizeof sym, sizeof sym);
      const int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || bind == STB_LOCAL) continue;
      names.insert(file.data() + strings.sh_offset + sym.st_name);
    }
  }
  return names;
}

TEST_P(EveryBundle, ExportsOnlyTheEntryPointsAndTheComponentFactory) {
  const BundleCase& c = GetParam();
  const std::set<std::string> expected = {"GetPluginFactory", "ModuleEntry", "ModuleExit",
                                          std::string(c.product) + "Factory"};
  EXPECT_EQ(exportedSymbols(c.module().file()), expected);
}

TEST_P(EveryBundle, DescribesItsOneClass) {
  const BundleCase& c = GetParam();
  vorlano::test::expectClassInfo(c.module(), {c.classId, c.title, c.subcategories, c.version, c.factory3});
}

TEST_P(EveryBundle, CreatesInstancesOnlyOfItsClassAndInterfaces) {
  const BundleCase& c = GetParam();
  sb::IPluginFactory& factory = *c.module().factory();
  sb::TUID cid;
  std::memcpy(cid, c.classId, 16);

  void* obj = nullptr;
  ASSERT_EQ(factory.createInstance(cid, sv::IComponent::iid, &obj), sb::kResultOk);
  auto* component = static_cast<sv::IComponent*>(obj);
  EXPECT_EQ(component->addRef(), 2u);  // created with one reference, handed out
  EXPECT_EQ(component->release(), 1u);
  void* controller = nullptr;
  EXPECT_EQ(component->queryInterface(sv::IEditController::iid, &controller), sb::kResultOk);
  static_cast<sv::IEditController*>(controller)->release();
  void* midi = reinterpret_cast<void*>(1);
  EXPECT_EQ(component->queryInterface(sv::IMidiMapping::iid, &midi),
            std::string(c.product) == "TestInstrument" ? sb::kResultOk : sb::kNoInterface);
  if (midi != nullptr) static_cast<sv::IMidiMapping*>(midi)->release();
  EXPECT_EQ(component->release(), 0u);

  // An interface the object does not have: nothing handed out, nothing left behind (ASan sees).
  obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory.createInstance(cid, sv::IComponentHandler::iid, &obj), sb::kNoInterface);
  EXPECT_EQ(obj, nullptr);

  // Another plug-in of the family, or nonsense.
  for (const char* other : {"TOVWORLDMrKtVST3", "TOVWORLDTsFxVST4", "TOVWORLDTsInVST3", "TOVWORLDTsFxVST3"}) {
    if (std::strcmp(other, c.classId) == 0) continue;
    sb::TUID foreign;
    std::memcpy(foreign, other, 16);
    obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory.createInstance(foreign, sv::IComponent::iid, &obj), sb::kNoInterface) << other;
    EXPECT_EQ(obj, nullptr);
  }
  EXPECT_EQ(factory.createInstance(cid, sv::IComponent::iid, nullptr), sb::kInvalidArgument);
}

INSTANTIATE_TEST_SUITE_P(Bundles, EveryBundle, ::testing::ValuesIn(kBundles),
                         [](const auto& info) { return std::string(info.param.product); });

// Loaded globally into one process, the two bundles still each register and drive their own
// component in their own registry: neither binds to the other's platform layer or bridge.
TEST(TwoBundles, LoadedGloballyStayApart) {
  std::string error;
  auto effect = Module::open(VORLANO_TEST_EFFECT_BUNDLE, error, true);
  ASSERT_NE(effect, nullptr) << error;
  auto instrument = Module::open(VORLANO_TEST_INSTRUMENT_BUNDLE, error, true);
  ASSERT_NE(instrument, nullptr) << error;
  EXPECT_NE(effect->factory(), instrument->factory());
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "AudioComponentRegister"), nullptr);

  StartedBundle fx(*effect);
  StartedBundle inst(*instrument);
  EXPECT_EQ(fx.controller().getParameterCount(), 3 + 1);
  EXPECT_EQ(inst.controller().getParameterCount(), 2 + 1 + 130);

  Block block(256, true);
  std::fill_n(block.in(0), 256, 0.5f);
  std::fill_n(block.in(1), 256, 0.5f);
  ASSERT_EQ(block.run(fx.processor(), 256), sb::kResultOk);
  EXPECT_FLOAT_EQ(block.out(0)[100], 0.5f);  // the effect at unity gain

  Block notes(256, false);
  notes.events.noteOn(0, 0, 64, 0.8f);
  ASSERT_EQ(notes.run(inst.processor(), 256), sb::kResultOk);
  EXPECT_FLOAT_EQ(notes.out(0)[100], 64.0f / 128.0f);  // the instrument's level
}

}  // namespace
}  // namespace vorlano::test
