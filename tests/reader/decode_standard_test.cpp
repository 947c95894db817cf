/*
 * Unit tests for the standard sentence decoders. Each test builds a fresh ReceiverState, feeds it
 * one or more sentence bodies and then checks the fields of Fix and Satellites. Most tests call a
 * decoder directly through Decode, which picks it by sentence type the way the dispatcher would,
 * so line framing and the checksum play no part. Tests that need dispatching, the checksum check
 * or state carried from one sentence type to another go through ProcessChunk instead. Values
 * persist between calls on the same ReceiverState, and several tests rely on that to show that
 * empty or malformed fields keep what was stored before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "reader/decoders.h"
#include "tests/reader/sentence_util.h"

using namespace reader;
using testutil::Nmea;

namespace {

// Each call gives a new state, so no test sees values left behind by another.
std::unique_ptr<ReceiverState> Fresh() {
  return std::make_unique<ReceiverState>();
}

// Runs the decoder the dispatcher would pick for a line.
void Decode(ReceiverState& s, const std::string& body) {
  std::string line = Nmea(body);
  // Characters 3 to 5 are the type after '$' and the two-letter talker, e.g. "GGA" from "$GPGGA",
  // so any talker reaches the same decoder.
  std::string type = line.substr(3, 3);
  if (type == "GLL")
    DecodeGLL(s, line.c_str());
  else if (type == "RMC")
    DecodeRMC(s, line.c_str());
  else if (type == "VTG")
    DecodeVTG(s, line.c_str());
  else if (type == "GSA")
    DecodeGSA(s, line.c_str());
  else if (type == "GSV")
    DecodeGSV(s, line.c_str());
  else if (type == "GGA")
    DecodeGGA(s, line.c_str());
  else if (type == "ZDA")
    DecodeZDA(s, line.c_str());
  else
    FAIL() << type;
}

// Compares the two whole FixInfo values byte for byte, so a change in any field makes them differ,
// including fields the test never names.
bool SameFix(const FixInfo& a, const FixInfo& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(DecodeGGA, RealSentence) {
  auto s = Fresh();
  // 5321.6802 is 53 degrees plus 21.6802 minutes, which is 53.36134; W makes the longitude
  // negative; the stored altitude is field 9 plus the geoid separation in field 11: 61.7 + 55.2 =
  // 116.9.
  Decode(*s, "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,");
  const FixInfo& f = s->Fix;
  EXPECT_EQ(f.Hour, 9);
  EXPECT_EQ(f.Minute, 27);
  EXPECT_FLOAT_EQ(f.Second, 50.0f);
  EXPECT_NEAR(f.Latitude, 53 + 21.6802 / 60, 1e-5);
  EXPECT_NEAR(f.Longitude, -(6 + 30.3372 / 60), 1e-5);
  EXPECT_EQ(f.Quality, 1);
  EXPECT_EQ(f.Dimension, 1);
  EXPECT_FLOAT_EQ(f.Hdop, 1.03f);
  EXPECT_NEAR(f.Altitude, 61.7 + 55.2, 1e-4);
}

TEST(DecodeGGA, QualityZeroLosesTheFixAfterRmc) {
  auto s = Fresh();
  // An RMC with status A sets Dimension 1; the GGA after it with quality 0 must clear both Quality
  // and Dimension.
  Decode(*s, "$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E,A");
  ASSERT_EQ(s->Fix.Dimension, 1);
  Decode(*s, "$GPGGA,225447,4916.45,N,12311.12,W,0,0,,,M,,M,,");
  EXPECT_EQ(s->Fix.Quality, 0);
  EXPECT_EQ(s->Fix.Dimension, 0);
}

TEST(DecodeGGA, MissingAltitudeDoesNotGrowStoredOne) {
  auto s = Fresh();
  Decode(*s, "$GPGGA,1,,,,,1,8,1.0,10.0,M,5.0,M,,");
  ASSERT_FLOAT_EQ(s->Fix.Altitude, 15.0f);
  // Each GGA here has an empty altitude, so the separation 5.0 must not be added again: after
  // three of them the value stays 10.0 + 5.0 = 15.0 instead of growing to 30.0.
  for (int i = 0; i < 3; ++i) Decode(*s, "$GPGGA,1,,,,,1,8,1.0,,M,5.0,M,,");
  EXPECT_FLOAT_EQ(s->Fix.Altitude, 15.0f);
}

TEST(DecodePosition, HemisphereAndForms) {
  auto s = Fresh();
  // S negates the latitude (49 + 16.45 / 60 = 49.27417 becomes -49.27417) and E keeps the
  // longitude positive.
  Decode(*s, "$GPGLL,4916.45,S,12311.12,E,225444,A,A");
  EXPECT_NEAR(s->Fix.Latitude, -(49 + 16.45 / 60), 1e-5);
  EXPECT_NEAR(s->Fix.Longitude, 123 + 11.12 / 60, 1e-5);
  // An empty position with "S" twice does not flip the stored value.
  Decode(*s, "$GPGLL,,S,,W,225445,A,A");
  Decode(*s, "$GPGLL,,S,,W,225446,A,A");
  EXPECT_NEAR(s->Fix.Latitude, -(49 + 16.45 / 60), 1e-5);
  EXPECT_NEAR(s->Fix.Longitude, 123 + 11.12 / 60, 1e-5);
  // Malformed positions count as empty: the rest of the sentence is still read.
  const char* bad[] = {"4916", "6.45", ".45", "49X16"};
  for (const char* b : bad) {
    auto t = Fresh();
    // The preset 7.0 must survive each malformed latitude, while time 010203 still gives Hour 1
    // and mode letter D still gives Quality 2.
    t->Fix.Latitude = 7.0f;
    Decode(*t, std::string("$GPGLL,") + b + ",N,,E,010203,A,D");
    EXPECT_FLOAT_EQ(t->Fix.Latitude, 7.0f) << b;
    EXPECT_EQ(t->Fix.Hour, 1) << b;
    EXPECT_EQ(t->Fix.Quality, 2) << b;
  }
}

TEST(DecodePosition, TwoDigitsBeforeDotMeansMinutesOnly) {
  auto s = Fresh();
  // With only two digits before the dot there are no degrees: 16.5 is read as 16.5 minutes, which
  // is 0.275 degrees.
  Decode(*s, "$GPGLL,16.5,N,,E,010203,A,A");
  EXPECT_NEAR(s->Fix.Latitude, 16.5 / 60, 1e-6);
}

TEST(DecodeRMC, StatusVStillStoresPositionSpeedCourseDate) {
  auto s = Fresh();
  // Non-zero presets make it visible that status V clears Dimension and Quality.
  s->Fix.Dimension = 2;
  s->Fix.Quality = 1;
  Decode(*s, "$GPRMC,225446.5,V,4916.45,N,12311.12,W,10.0,054.7,191194,020.3,E,N");
  const FixInfo& f = s->Fix;
  EXPECT_EQ(f.Dimension, 0);
  EXPECT_EQ(f.Quality, 0);
  EXPECT_NEAR(f.Latitude, 49 + 16.45 / 60, 1e-5);
  // Speed arrives in knots: 10.0 × 1.852 = 18.52 km/h. The two-digit year 94 becomes 2094, and
  // time 225446.5 keeps its half second.
  EXPECT_FLOAT_EQ(f.SpeedKmh, 18.52f);
  EXPECT_FLOAT_EQ(f.Course, 54.7f);
  EXPECT_EQ(f.Day, 19);
  EXPECT_EQ(f.Month, 11);
  EXPECT_EQ(f.Year, 2094);
  EXPECT_FLOAT_EQ(f.Second, 46.5f);
}

TEST(DecodeRMC, ModeLetterOnlyWithFix) {
  auto s = Fresh();
  // Mode letter D after the variation fields raises Quality from the 1 given by status A to 2.
  Decode(*s, "$GPRMC,225446,A,4916.45,N,12311.12,W,0,0,191194,,,D");
  EXPECT_EQ(s->Fix.Dimension, 1);
  EXPECT_EQ(s->Fix.Quality, 2);
  // Without fields 10 and 11 the mode letter is never reached.
  auto t = Fresh();
  Decode(*t, "$GPRMC,225446,A,4916.45,N,12311.12,W,0,0,191194,D");
  EXPECT_EQ(t->Fix.Quality, 1);
}

TEST(DecodeGLL, StatusVEndsDecoding) {
  auto s = Fresh();
  // Presets of 2 show that status V resets both fields and that the trailing mode letter is not
  // applied.
  s->Fix.Dimension = 2;
  s->Fix.Quality = 2;
  Decode(*s, "$GPGLL,4916.45,N,12311.12,W,225444,V,A");
  EXPECT_EQ(s->Fix.Dimension, 0);
  EXPECT_EQ(s->Fix.Quality, 0) << "the mode letter after status V is not read";
}

TEST(DecodeVTG, SpeedCourseMode) {
  auto s = Fresh();
  // Course comes from the true-track field and speed from the knots field: 5.5 × 1.852 = 10.186,
  // not the 10.2 of the km/h field. Mode E gives Quality 6.
  Decode(*s, "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,E");
  EXPECT_FLOAT_EQ(s->Fix.Course, 54.7f);
  EXPECT_NEAR(s->Fix.SpeedKmh, 5.5 * 1.852, 1e-5);
  EXPECT_EQ(s->Fix.Dimension, 1);
  EXPECT_EQ(s->Fix.Quality, 6);
  // Mode N clears Quality and Dimension, while the empty course and speed fields leave their
  // stored values.
  Decode(*s, "$GPVTG,,T,,M,,N,,K,N");
  EXPECT_EQ(s->Fix.Dimension, 0);
  EXPECT_EQ(s->Fix.Quality, 0);
  EXPECT_FLOAT_EQ(s->Fix.Course, 54.7f) << "empty fields keep their targets";
}

// Each case gives the expected Dimension, Quality, used PRNs in order (empty slots skipped, so
// "04,05,,09" gives 4, 5, 9) and Pdop. Mode 3 gives Dimension 2 and mode 2 gives 1. Modes 1, 0 and
// 7 and the selection letter X give 0, yet X still records its PRNs.
TEST(DecodeGSA, Table) {
  struct Case {
    std::string body;
    std::uint8_t dimension, quality;
    std::vector<int> used;
    float pdop;
  } cases[] = {
      {"$GPGSA,A,3,04,05,,09,,,,,,,,,2.5,1.3,2.1", 2, 1, {4, 5, 9}, 2.5f},
      {"$GPGSA,M,2,17,,,,,,,,,,,,3.0,2.0,1.0", 1, 1, {17}, 3.0f},
      {"$GPGSA,A,1,,,,,,,,,,,,,9.9,9.9,9.9", 0, 0, {}, 9.9f},
      {"$GPGSA,A,0,,,,,,,,,,,,,1,1,1", 0, 0, {}, 1.0f},  // not 255
      {"$GPGSA,A,7,01,,,,,,,,,,,,1,1,1", 0, 0, {1}, 1.0f},
      {"$GPGSA,X,3,01,02,,,,,,,,,,,1,1,1", 0, 0, {1, 2}, 1.0f},
      {"$GPGSA,A,3,01,02", 2, 1, {1, 2}, 0.0f},  // cut short: what came stays
  };
  for (const auto& c : cases) {
    auto s = Fresh();
    // A stale PRN in slot 0 shows that each decode rewrites the whole list, zeroing every slot it
    // does not fill.
    s->Fix.UsedPrns[0] = 99;
    Decode(*s, c.body);
    EXPECT_EQ(s->Fix.Dimension, c.dimension) << c.body;
    EXPECT_EQ(s->Fix.Quality, c.quality) << c.body;
    for (int i = 0; i < kMaxSatellites; ++i)
      EXPECT_EQ(s->Fix.UsedPrns[i], i < static_cast<int>(c.used.size()) ? c.used[i] : 0)
          << c.body << " #" << i;
    EXPECT_FLOAT_EQ(s->Fix.Pdop, c.pdop) << c.body;
  }
}

TEST(DecodeGSA, RightAfterAnotherGsaAddsItsSatellitesUpTo20) {
  const std::string twelve = testutil::Line("$GPGSA,A,3,1,2,3,4,5,6,7,8,9,10,11,12,2,1,1");
  // The trailing "$GP" puts the start of another sentence after the last full line, as in a
  // continuous stream.
  const std::string four = testutil::Line("$GPGSA,A,3,13,14,15,16,,,,,,,,,2,1,1") + "$GP";
  // A GSA that directly follows another appends its PRNs, up to 20 in total, so 12 + 12 keeps only
  // the first 8 of the second. Any other sentence in between makes the next GSA start the list
  // anew.
  const std::pair<std::string, std::string> cases[] = {
      {twelve + four, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 "},
      {twelve + twelve + "$GP", "1 2 3 4 5 6 7 8 9 10 11 12 1 2 3 4 5 6 7 8 "},
      {twelve + testutil::Line("$GPZDA,1,2,3,4") + four, "13 14 15 16 "}};
  DecoderHooks hooks;
  for (const auto& [text, used] : cases) {
    auto s = Fresh();
    ProcessChunk(*s, text.data(), text.size(), hooks);
    std::string got;
    // Joins the non-zero slots in order, each followed by a space, to compare with the expected
    // text.
    for (int prn : s->Fix.UsedPrns) got += prn ? std::to_string(prn) + " " : "";
    EXPECT_EQ(got, used);
  }
}

TEST(DecodeGSV, CycleOfThreeMessagesTenSatellites) {
  auto s = Fresh();
  // Slot 15 lies beyond the ten entries of this cycle, so only the clearing done by message 1 can
  // zero it.
  s->Satellites[15].Prn = 77;  // left from an earlier cycle
  Decode(*s, "$GPGSV,3,1,10,01,10,100,41,02,20,200,42,03,30,300,43,04,40,040,44");
  EXPECT_EQ(s->Satellites[15].Prn, 0) << "message 1 clears the table";
  EXPECT_EQ(s->SatListComplete, 0);
  Decode(*s, "$GPGSV,3,2,10,05,50,050,45,06,60,060,,07,70,070,47,08,80,080,48");
  // Message 3 of 3 marks the list complete. At four entries per message its two entries go to
  // slots 8 and 9, and the empty SNR of the second is stored as 0.
  Decode(*s, "$GPGSV,3,3,10,09,09,090,49,10,11,110,");
  EXPECT_EQ(s->SatListComplete, 1);
  EXPECT_EQ(s->Fix.SatsInView, 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s->Satellites[i].Prn, i + 1);
  EXPECT_EQ(s->Satellites[0].Elevation, 10);
  EXPECT_EQ(s->Satellites[0].Azimuth, 100);
  EXPECT_EQ(s->Satellites[0].Snr, 41);
  EXPECT_EQ(s->Satellites[5].Snr, 0) << "empty SNR stores 0";
  EXPECT_EQ(s->Satellites[9].Snr, 0);
  EXPECT_EQ(s->Satellites[9].Azimuth, 110);
}

TEST(DecodeGSV, EntriesOutsideTheTableAreNotStored) {
  auto s = Fresh();
  auto before = std::make_unique<ReceiverState>();
  // At four per message, message 6 would place entries 21 to 24 from slot 20 on. None of them may
  // be stored, yet as the last message it still marks the list complete.
  Decode(*s, "$GPGSV,6,6,24,21,10,100,41,22,20,200,42,23,30,300,43,24,40,040,44");
  for (const auto& sat : s->Satellites) EXPECT_EQ(sat.Prn, 0);
  EXPECT_EQ(s->SatListComplete, 1);
  // Message numbers 0 and below must not reach before the table.
  for (const char* n : {"0", "-3", "-2147483648", "99999999999"}) {
    auto t = Fresh();
    t->Fix.Pdop = 1.5f;
    // Pdop is set so that a non-zero field is present. After decoding, only SatsInView is copied
    // across, so every other Fix byte must match what it was before.
    FixInfo fix = t->Fix;
    Decode(*t, std::string("$GPGSV,1,") + n + ",04,01,10,20,30,02,10,20,30,03,1,2,3,04,1,2,3");
    fix.SatsInView = t->Fix.SatsInView;
    EXPECT_TRUE(SameFix(fix, t->Fix)) << n;
    for (const auto& sat : t->Satellites) EXPECT_EQ(sat.Prn, 0) << n;
  }
}

TEST(DecodeGSV, TwoDigitMessageNumbers) {
  auto s = Fresh();
  s->Satellites[0].Prn = 5;
  // A decoder that read one digit of "12" would take it for message 1 and clear the table; PRN 5
  // left in slot 0 shows it did not.
  Decode(*s, "$GPGSV,12,12,48,01,1,1,1");
  EXPECT_EQ(s->SatListComplete, 1);
  EXPECT_EQ(s->Satellites[0].Prn, 5) << "message 12 does not clear";
  // Message 1 of a 12-message cycle starts a new list, so the complete flag drops back to 0.
  Decode(*s, "$GPGSV,12,1,48,01,1,1,1,02,1,1,1,03,1,1,1,04,1,1,1");
  EXPECT_EQ(s->SatListComplete, 0);
}

TEST(DecodeZDA, DateAndTime) {
  auto s = Fresh();
  // A four-digit year is stored as given, with no century added.
  Decode(*s, "$GPZDA,201530.00,04,07,2002,00,00");
  EXPECT_EQ(s->Fix.Hour, 20);
  EXPECT_EQ(s->Fix.Minute, 15);
  EXPECT_FLOAT_EQ(s->Fix.Second, 30.0f);
  EXPECT_EQ(s->Fix.Day, 4);
  EXPECT_EQ(s->Fix.Month, 7);
  EXPECT_EQ(s->Fix.Year, 2002);
}

// Hostile or malformed sentences leave earlier values and never read outside a field.
TEST(DecodeStandard, MalformedFieldsKeepEarlierValues) {
  // Each body breaks one field: a 25-digit number, a time or date too short to hold all its parts,
  // a lone dot as position, a lone time digit, a negative satellite count, or a sentence with no
  // fields at all.
  const char* bodies[] = {
      "$GPGGA,1,,,,,1,8,1.0,1234567890123456789012345,M,1,M,,",  // over-long field
      "$GPGGA,12,,,,,",                                          // short time, cut short
      "$GPRMC,1,A,,,,,,,5,,,A",                                  // short time and date
      "$GPZDA,1",
      "$GPGLL,.,N,.,W,1,A,A",
      "$GPGSV,1,1,-5,01,1,1,1",
      "$GPGSA",
      "$GPVTG",
  };
  for (const char* b : bodies) {
    auto s = Fresh();
    // Non-zero marks that every malformed body must leave untouched.
    s->Fix.Hour = 5;
    s->Fix.Minute = 6;
    s->Fix.Day = 7;
    s->Fix.Year = 2001;
    s->Fix.Latitude = 1.5f;
    s->Fix.Altitude = 42.0f;
    Decode(*s, b);
    EXPECT_EQ(s->Fix.Hour, 5) << b;
    EXPECT_EQ(s->Fix.Minute, 6) << b;
    EXPECT_EQ(s->Fix.Day, 7) << b;
    EXPECT_EQ(s->Fix.Year, 2001) << b;
    EXPECT_FLOAT_EQ(s->Fix.Latitude, 1.5f) << b;
    EXPECT_FLOAT_EQ(s->Fix.Altitude, 42.0f) << b;
  }
}

TEST(DecodeStandard, BadChecksumStoresNothing) {
  // The checksum is tested once, where the line is dispatched; a line that fails reaches no
  // decoder.
  const char* bodies[] = {
      "$GPZDA,201530.00,04,07,2002,00,00",
      "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,",
      "$GPGLL,4916.45,N,12311.12,W,225444,A,A",
      "$GPRMC,225446.00,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E,A",
      "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A",
      "$GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1",
      "$GPGSV,1,1,02,03,03,111,40,04,15,270,41",
  };
  for (const char* body : bodies) {
    // Each body goes through ProcessChunk twice, once intact and once with its last character
    // flipped between '0' and '1'. Only the intact line may move the state away from a fresh one,
    // compared over Fix and the whole Satellites table.
    for (bool corrupt : {false, true}) {
      auto s = Fresh();
      DecoderHooks hooks;
      std::string line = Nmea(body);
      if (corrupt) line.back() = line.back() == '0' ? '1' : '0';
      line += "\r\n$GP";
      ProcessChunk(*s, line.data(), line.size(), hooks);
      auto fresh = Fresh();
      const bool same = SameFix(s->Fix, fresh->Fix) && std::memcmp(s->Satellites, fresh->Satellites,
                                                                   sizeof fresh->Satellites) == 0;
      EXPECT_EQ(same, corrupt) << body;
    }
  }
}

TEST(DecodeStandard, FieldAfterStarIsNotRead) {
  // Two sentences glued without CR LF: the first ends at its '*'.
  auto s = Fresh();
  // The RMC glued after the checksum carries a 25-digit time field.
  std::string line =
      Nmea("$GPGLL,4916.45,N,12311.12,W,225444,A,A") + "$GPRMC,1234567890123456789012345,2";
  DecodeGLL(*s, line.c_str());
  // Quality and Dimension of 1 come from the GLL's own status A and mode A; nothing from the glued
  // text is applied.
  EXPECT_EQ(s->Fix.Quality, 1);
  EXPECT_EQ(s->Fix.Dimension, 1);
}

}  // namespace
