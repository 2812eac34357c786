#!/usr/bin/env python3
"""The pages in a real browser (headless Chromium through Selenium): open
the upload page, choose a file, send it, read the acknowledgement; after the
committee's check, open the results and follow a call to its UBN page; in
Russian (a browser that asks for it) and in English (the switch on the page,
then remembered), and every page in a 360-px window with nothing off-screen
and no heading broken within a word at 500 px.
With --screenshots DIR it also leaves the pictures the README shows.

usage: browser_test.py STATS_ROBOT WORK_DIR [--screenshots DIR]"""

import argparse
import os
import shutil
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from robot_web import Failures, Robot, cabrillo_log, call_of


# What lies off-screen to the left or right, and the headings and table
# headings broken within a word (more lines than words).
OFF_SCREEN = """
const width = document.documentElement.clientWidth;
const bad = [];
for (const e of document.querySelectorAll('body *')) {
  const r = e.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) continue;
  if (r.right > width + 1 || r.left < -1)
    bad.push(e.tagName + (e.id ? '#' + e.id : '') + ' ' + Math.round(r.left) + '..' +
             Math.round(r.right) + ' of ' + width);
}
for (const e of document.querySelectorAll('h1, h2, th, .kicker')) {
  const range = document.createRange();
  range.selectNodeContents(e);
  const lines = new Set([...range.getClientRects()].map(r => Math.round(r.bottom))).size;
  const words = e.textContent.trim().split(/\\s+/).length;
  if (lines > words) bad.push('broken: ' + e.tagName + ' ' + e.textContent);
}
return bad;
"""


def browser(lang="ru"):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--disable-gpu", "--window-size=1100,1000", "--no-first-run",
                     "--disable-extensions", "--disable-background-networking",
                     "--lang=" + lang):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": lang})
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def contest_logs():
    """A small contest whose stations worked each other, one call logged wrong."""
    calls = ["UA3VLM", "RK0QFS", "RN1WB", "UA9XYZ"]
    logs = {}
    for n, call in enumerate(calls):
        # The contest's own categories, as the module writes them.
        category = "КОЛЛЕКТИВНАЯ" if call == "RN1WB" else "ИНДИВИДУАЛЬНАЯ ПЕРВАЯ КАТЕГОРИЯ"
        lines = ["START-OF-LOG: 2.0", "CALLSIGN: " + call, "CATEGORY: " + category,
                 "CLAIMED-SCORE: 27", "CONTEST: VELMORA", "SOAPBOX: 73 from " + call]
        minute = 0
        for m, other in enumerate(calls):
            if other == call:
                continue
            first, second = sorted((n, m))
            minute = 9 * 60 + first * 4 + second
            logged = other
            if call == "UA9XYZ" and other == "RN1WB":
                logged = "RN1WG"  # miscopied
            lines.append("QSO:  3550 CW 2024-02-18 %02d%02d %-13s 599 %05d  %-13s 599 %05d" % (
                minute // 60, minute % 60, call, 100 + n, logged, 100 + m))
        lines.append("END-OF-LOG:")
        logs[call] = ("\r\n".join(lines) + "\r\n").encode()
    return logs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("work")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    t = Failures()
    logs = contest_logs()
    with Robot(args.exe, args.work) as robot:
        for call, log in logs.items():
            if call != "UA3VLM":
                robot.request("POST", "/logs", body=log)
        path = os.path.abspath(os.path.join(args.work, "UA3VLM.cbr"))
        with open(path, "wb") as f:
            f.write(logs["UA3VLM"])
        base = "http://127.0.0.1:%d" % robot.port
        driver = browser("ru")
        shots = args.screenshots

        def shot(name):
            if shots:
                driver.save_screenshot(os.path.join(shots, name))

        try:
            driver.get(base + "/")
            t.check(len(driver.find_elements(By.CSS_SELECTOR, "#logs tbody tr")) == 3,
                    "the upload page lists the three logs received")
            t.equal(driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "ru",
                    "a browser that asks for Russian gets it")
            t.equal(driver.find_element(By.ID, "send").text, "Отправить отчёт", "the button")
            shot("robot-upload.png")
            driver.find_element(By.ID, "log-file").send_keys(path)
            driver.find_element(By.ID, "send").click()
            WebDriverWait(driver, 30).until(lambda d: d.current_url.endswith("/logs"))
            t.equal(driver.find_element(By.ID, "heading").text, "UA3VLM", "acknowledgement of")
            t.equal(driver.find_element(By.ID, "qso-lines").text, "3", "QSO lines read")
            t.check("73 from UA3VLM" in driver.page_source, "the SOAPBOX as read")
            shot("robot-acknowledgement.png")

            t.equal(robot.admin_check()[0], 200, "the committee's check")
            driver.get(base + "/results")
            t.check("Результаты" in driver.find_element(By.TAG_NAME, "h1").text,
                    "the results in Russian")
            t.check(driver.find_element(By.ID, "checked-at").text != "", "when the check ran")
            link = driver.find_element(By.LINK_TEXT, "UA9XYZ")
            shot("robot-results.png")
            link.click()
            WebDriverWait(driver, 30).until(lambda d: "/ubn/" in d.current_url)
            t.check(driver.current_url.endswith("/ubn/UA9XYZ"), "followed to the UBN page")
            t.check("RN1WG" in driver.page_source, "the UBN page names the miscopied call")
            shot("robot-ubn.png")

            # The switch: the same page in English, and the pages after it.
            driver.find_element(By.ID, "lang-switch").click()
            WebDriverWait(driver, 30).until(
                lambda d: d.find_element(By.TAG_NAME, "html").get_attribute("lang") == "en")
            t.check(driver.current_url.endswith("/ubn/UA9XYZ?lang=en"), "the same page")
            t.check("did not count" in driver.page_source, "the UBN page in English")
            shot("robot-ubn-en.png")
            driver.get(base + "/results")
            t.equal(driver.find_element(By.TAG_NAME, "h1").text, "Results",
                    "English remembered after the switch")
            t.check("Individual, first category" in driver.page_source,
                    "the contest's categories named in English")
            shot("robot-results-en.png")
            driver.get(base + "/logs/UA3VLM")
            shot("robot-acknowledgement-en.png")
            driver.get(base + "/")
            t.equal(driver.find_element(By.ID, "send").text, "Send the log", "the button")
            shot("robot-upload-en.png")

            # A phone's width, then a narrow desktop window, in both languages.
            pages = ["/", "/logs/UA3VLM", "/results", "/ubn/UA9XYZ", "/ubn/UA3VLM",
                     "/ubn/NOSUCH", "/logs/UA3VLM_TOO_LONG_A_CALL"]
            for width in (360, 500):
                driver.set_window_size(width, 900)
                for lang in ("ru", "en"):
                    for page in pages:
                        driver.get(base + page + "?lang=" + lang)
                        bad = driver.execute_script(OFF_SCREEN)
                        t.check(not bad, "%s in %s at %d px: %s" % (page, lang, width, bad[:5]))
                    if width == 360 and lang == "ru":
                        driver.get(base + "/ubn/UA9XYZ")
                        shot("robot-ubn-phone.png")
        finally:
            driver.quit()
    t.exit()


if __name__ == "__main__":
    main()
