#include "map/map_address.h"

#include "ui/failure.h"

#include <gtest/gtest.h>

namespace solmira {
namespace {

TEST(MapAddress, CommuneTextDropsTheLastFourCharacters)
{
    struct Case {
        const char* caption;
        const char* commune;
        const char* why;
    };
    const Case cases[] = {
        {"ABBADIA CERRETO (MI)", "ABBADIA CERRETO ", "the blank before the province stays"},
        {"ABBADIA SAN SALVATORE(SI)", "ABBADIA SAN SALVATORE", "no blank before the parenthesis"},
        {"SIAPICCIA ( )", "SIAPICCIA", "a blank province code"},
        {"LU (AL)", "LU ", "the shortest entries"},
        {" aTTENZIONE Pribabile errore ", " aTTENZIONE Pribabile err", "the warning text"},
        {"ABCD", "", "exactly four characters"},
        {"ROMA (\xc3\x80\xc3\x80)", "ROMA ", "characters, not bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(map_commune_text(c.caption), c.commune);
    }
}

TEST(MapAddress, ShortCaptionFails)
{
    for (const char* caption : {"", "ABC", "\xc3\x80\xc3\x80\xc3\x80"}) {
        SCOPED_TRACE(caption);
        EXPECT_THROW(map_commune_text(caption), Failure);
    }
}

TEST(MapAddress, AddressCarriesTheCommuneUnencoded)
{
    EXPECT_EQ(map_address("https://www.viamichelin.it", "SANT'ANGELO A CUPOLO "),
              "https://www.viamichelin.it/viamichelin/ita/dyn/controller/mapPerformPage?expressMap=false&act=&"
              "strAddress=&strLocation=SANT'ANGELO A CUPOLO &strCP=&strCountry=612&productId=&x=0&y=0");
    EXPECT_EQ(map_base_address(), "https://www.viamichelin.it");
}

}  // namespace
}  // namespace solmira
