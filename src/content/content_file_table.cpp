/*
 * Lists the content files of each section in item order. ViewArticle looks up the key and takes
 * names[item - 1], so "arti" item 4 opens "Dask1.Bin"; moving a name within its array changes
 * which entry shows it.
 */
#include "content/content_file_table.h"

namespace vel3::content {
namespace {

constexpr std::array<std::string_view, 3> kIntro{"Tarq1.Bin", "Tarq2.Bin", "Tarq3.Bin"};
constexpr std::array<std::string_view, 12> kArti{
    "Harbo.Bin", "Urdo.Bin", "Wenk.Bin", "Dask1.Bin", "Dask2.Bin", "Murv.Bin",
    "Ibri.Bin",  "Ylto.Bin", "Pliv.Bin", "Gorpy.Bin", "Feltr.Bin", "zanko.Bin",
};
constexpr std::array<std::string_view, 4> kInter{"Ulkan.Bin", "Vugg.Bin", "Braskel.Bin",
                                                 "pLORK.Bin"};
constexpr std::array<std::string_view, 16> kAsc11{
    "1.Bin", "2.Bin",  "3.Bin",  "4.Bin",  "5.Bin",  "6.Bin",  "7.Bin",  "8.Bin",
    "9.Bin", "10.Bin", "11.Bin", "12.Bin", "13.Bin", "14.Bin", "15.Bin", "16.Bin",
};
constexpr std::array<std::string_view, 5> kPacks{"MurvYlto.Bin", "Trvs.Bin", "Lomira.Bin",
                                                 "Trvs2.Bin", "Murvish.Bin"};
constexpr std::array<std::string_view, 8> kGroup{
    "Pexol.Bin", "Lomira3.Bin", "Rhunt65.Bin", "Voskel.Bin",
    "Jaxw.Bin",  "Drebb.Bin",   "Tervasy.Bin", "Murv2.Bin",
};
constexpr std::array<std::string_view, 2> kBb5{"Ilvan.Bin", "Snarvo.Bin"};

}  // namespace

// The rows hold spans over the arrays above, which live as long as the program. A new section also
// needs kContentSections raised, or the extra row does not compile.
const std::array<ContentFileRow, kContentSections> ContentFileTable{{
    {"intro", kIntro},
    {"arti", kArti},
    {"inter", kInter},
    {"asc11", kAsc11},
    {"packs", kPacks},
    {"group", kGroup},
    {"bb5", kBb5},
}};

}  // namespace vel3::content
