/*
 * Checks how an address such as "arti/4" becomes the keystrokes that lead to that entry, and that
 * malformed or unknown addresses give no keys at all. Key lists are turned into words by Named, so
 * that a case can be written, and a failure read, as plain text. A last test covers OpeningKeys,
 * which hands out such a list one key at a time.
 */
#include "app/reader_address.h"

#include <gtest/gtest.h>

#include <string>

#include "frontends/keys/pc_keys.h"
#include "frontends/web/opening_keys.h"

namespace vel3::frontends {
namespace {

using app::KeysToEntry;

// The keys written as the key scripts of the headless reader write them.
std::string Named(const std::vector<machine::KeyStroke>& keys) {
  std::string names;
  for (const machine::KeyStroke& key : keys) {
    if (!names.empty())
      names += ' ';
    // Another key shows as "?", so an unexpected stroke fails the comparison instead of vanishing
    // from it.
    names += key == StrokeOf(PcKey::kEnter)  ? "Enter"
             : key == StrokeOf(PcKey::kDown) ? "Down"
                                             : "?";
  }
  return names;
}

struct AddressCase {
  const char* address;
  const char* keys;
};

void PrintTo(const AddressCase& address, std::ostream* out) {
  *out << '"' << address.address << '"';
}

class EntryAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(EntryAddress, TakesTheReaderThroughTheMenuAndTheList) {
  const std::optional<std::vector<machine::KeyStroke>> keys = KeysToEntry(GetParam().address);
  // Stops the test here when there are no keys, since the next line dereferences the optional.
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(Named(*keys), GetParam().keys);
}

// Entries count from 1 and the list starts on the first, so entry N takes N - 1 Downs: "arti/4" is
// Enter, one Down and Enter for the section, then three Downs and Enter.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntryAddress,
    testing::Values(AddressCase{"intro/1", "Enter Enter Enter"},
                    AddressCase{"arti/4", "Enter Down Enter Down Down Down Enter"},
                    AddressCase{"bb5/2", "Enter Down Down Down Down Down Down Enter Down Enter"},
                    AddressCase{"asc11/16",
                                "Enter Down Down Down Enter Down Down Down Down Down "
                                "Down Down Down Down Down Down Down Down Down Down "
                                "Enter"}));

class NoEntryAddress : public testing::TestWithParam<const char*> {};

TEST_P(NoEntryAddress, OpensNothing) {
  EXPECT_FALSE(KeysToEntry(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Addresses, NoEntryAddress,
                         testing::Values("", "arti", "arti/", "arti/0", "arti/13", "arti/-1",
                                         "arti/4x", "arti/ 4", "Arti/4", "exit/1", "/4",
                                         "arti/99999999999"),
                         [](const auto& info) {
                           // The index keeps each name unique and gives the empty address a usable
                           // one, "Case0_".
                           std::string name;
                           for (const char c : std::string(info.param))
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return "Case" + std::to_string(info.index) + "_" + name;
                         });

TEST(OpeningKeys, GivesEachKeyOnceInOrder) {
  OpeningKeys keys({StrokeOf(PcKey::kEnter), StrokeOf(PcKey::kDown)});
  EXPECT_EQ(keys.next(), StrokeOf(PcKey::kEnter));
  EXPECT_EQ(keys.next(), StrokeOf(PcKey::kDown));
  EXPECT_EQ(keys.next(), std::nullopt);
  // Asked again after the end, it must still give nothing rather than start over.
  EXPECT_EQ(keys.next(), std::nullopt);
}

}  // namespace
}  // namespace vel3::frontends
