#include "platform/base/secret_mask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/log_capture.h"

namespace platform {
namespace {

TEST(SecretMaskTest, HidesUserKeyValuesAtAnyDepthAndInPairs) {
  struct Case {
    const char* text;
    const char* secret;  // must not survive
  } cases[] = {
      {R"({"userkey":"k-123"})", "k-123"},
      {R"({"data":{"list":[{"UserKey" : "deep-9"}]}})", "deep-9"},
      {R"({"userkey":9988776655})", "9988776655"},
      {R"({"userkey":"with \"quote\" inside"})", "quote"},
      {"a=1&userkey=plain77&b=2", "plain77"},
      {"userkey=semi55; path=/", "semi55"},
  };
  for (const auto& c : cases) {
    const std::string masked = maskSecrets(c.text);
    // In the row with inner quotes the value has to run past both escaped quotes; ending at the
    // first would leave "quote" readable.
    EXPECT_EQ(masked.find(c.secret), std::string::npos) << masked;
    // An empty result would also lack the secret, so the mask itself has to be present.
    EXPECT_NE(masked.find(kMaskedValue), std::string::npos) << masked;
  }
  // Other members stay readable.
  EXPECT_EQ(maskSecrets(R"({"userkey":"x1","name":"li"})"), R"({"userkey":"***","name":"li"})");
}

// A JSON text carried inside a JSON string (or logged inside another text) escapes its quotes;
// bodies that are not JSON carry the key in other forms.
TEST(SecretMaskTest, HidesUserKeyValuesInEscapedJsonAndInOtherTextForms) {
  // The opening quote's run of backslashes decides where a value ends. In the "esc-2" row that run
  // is three, so the next quote behind exactly three closes it. In the "in...ner" row it is one,
  // so the inner quote behind three is passed over and hidden with the rest.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"user_info":"{\"userkey\":\"esc-1\",\"user_name\":\"li\"}"})",
       R"({"user_info":"{\"userkey\":\"***\",\"user_name\":\"li\"}"})"},
      {R"({"a":"{\"b\":\"{\\\"userkey\\\":\\\"esc-2\\\"}\"}"})",
       R"({"a":"{\"b\":\"{\\\"userkey\\\":\\\"***\\\"}\"}"})"},
      {R"({"user_info":"{\"userkey\":\"in\\\"ner\",\"x\":1}"})",
       R"({"user_info":"{\"userkey\":\"***\",\"x\":1}"})"},
      {R"({"user_info":"{\"userkey\":4455667788}"})", R"({"user_info":"{\"userkey\":***}"})"},
      {R"({'userkey': 'single-q', 'n': 1})", R"({'userkey': '***', 'n': 1})"},
      {"userkey: yaml-val\nname: li", "userkey: *** name: li"},
      {"<html><userkey>xml-val</userkey></html>", "<html><userkey>***</userkey></html>"},
      {R"({"userkey":"cut-off)", R"({"userkey":"***)"},
      {"no key here, userkey alone", "no key here, userkey alone"},
      {R"({"userkeys":"other"})", R"({"userkeys":"other"})"},
      // The key's name spelled with escapes that a JSON reader decodes to "userkey".
      {R"({"user\u006bey":"esc-name"})", R"({"user\u006bey":"***"})"},
      {R"({"\u0055SER\u004BEY":"upper"})", R"({"\u0055SER\u004BEY":"***"})"},
      {R"({"a":"{\"user\\u006bey\":\"nested\"}"})", R"({"a":"{\"user\\u006bey\":\"***\"}"})"},
      {"a=1&user%6Bey=pct-val", "a=1&user%6Bey=***"},
      {R"({"user\u006beys":"other"})", R"({"user\u006beys":"other"})"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    // The log turns a line break into a space, hence "*** name: li" in the yaml row; maskSecrets()
    // alone keeps the break.
    logLine(c.text);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], c.expected) << c.text;
  }
}

TEST(SecretMaskTest, RegisteredCookieAndItsValuesNeverReachTheLog) {
  LogCapture capture;
  // Registers the whole text plus abcdef123 and zzzz9999. The value q is under four characters and
  // is left out.
  const std::string cookie = "UID=abcdef123; CID=zzzz9999; SEID=q";
  registerSecret(cookie);
  logf("cookie is %s", cookie.c_str());
  logf("only one value: %s", "zzzz9999");
  // Forgetting the cookie before the lines are inspected means they pass only if masking happened
  // at logging time.
  unregisterSecret(cookie);
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.find("abcdef123"), std::string::npos) << line;
    EXPECT_EQ(line.find("zzzz9999"), std::string::npos) << line;
  }
  logf("after: %s", "zzzz9999");
  EXPECT_TRUE(capture.contains("after: zzzz9999"));
}

TEST(SecretMaskTest, ASecretRegisteredTwiceStaysUntilBothUnregister) {
  registerSecret("twice-registered");
  registerSecret("twice-registered");
  unregisterSecret("twice-registered");
  // The count went 1, 2, 1, so the entry is still listed; the next call brings it to 0 and erases
  // it.
  EXPECT_EQ(maskSecrets("twice-registered"), kMaskedValue);
  unregisterSecret("twice-registered");
  EXPECT_EQ(maskSecrets("twice-registered"), "twice-registered");
}

// A cookie with every request: the set that every log line goes through stays small, keeping
// the latest and forgetting the oldest.
TEST(SecretMaskTest, OnlyTheLatestSecretsAreKept) {
  for (int i = 0; i < 10000; ++i) {
    registerSecret("request-cookie-" + std::to_string(i));
  }
  // With 32 places, 10000 registrations leave numbers 9968 to 9999, so 9968 is the oldest one
  // hidden and 9967 the newest one forgotten.
  EXPECT_EQ(maskSecrets("request-cookie-9999"), kMaskedValue);
  EXPECT_EQ(maskSecrets("request-cookie-9968"), kMaskedValue);
  EXPECT_EQ(maskSecrets("request-cookie-0"), "request-cookie-0");
  EXPECT_EQ(maskSecrets("request-cookie-9967"), "request-cookie-9967");
  for (int i = 9968; i < 10000; ++i) {
    unregisterSecret("request-cookie-" + std::to_string(i));
  }
}

// Host threads sign in and out while others log: a secret registered before a line is masked
// in it, and the snapshot readers take is never torn by a writer (the ThreadSanitizer run
// checks the hand-over).
TEST(SecretMaskTest, SecretsChangeWhileOtherThreadsMask) {
  registerSecret("steady-cookie-value");
  std::atomic<bool> stop{false};
  std::atomic<int> leaked{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop) {
        if (maskSecrets("a steady-cookie-value b").find("steady") != std::string::npos) {
          ++leaked;
        }
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string changing = "changing-cookie-" + std::to_string(i);
    registerSecret(changing);
    EXPECT_EQ(maskSecrets(changing), kMaskedValue);
    unregisterSecret(changing);
  }
  stop = true;
  for (auto& reader : readers) {
    reader.join();
  }
  unregisterSecret("steady-cookie-value");
  EXPECT_EQ(leaked, 0);
}

TEST(LogTest, OneEventIsOneLineAndHugeLinesAreCut) {
  LogCapture capture;
  logf("first\nforged second");
  // 1 << 20 is 1,048,576 characters; the check below sets only an upper bound and does not pin the
  // exact cut.
  logLine(std::string(1 << 20, 'x'));
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first forged second");
  EXPECT_LT(lines[1].size(), 20000u);
}

}  // namespace
}  // namespace platform
