#!/usr/bin/env python3
"""The pages in a real browser (headless Chromium through Selenium): open
the upload page, choose a file, send it, read the acknowledgement; after the
committee's check, open the results and follow a call to its UBN page.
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


def browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     "--disable-gpu", "--window-size=1100,1000", "--no-first-run",
                     "--disable-extensions", "--disable-background-networking"):
        options.add_argument(argument)
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    service = Service(executable_path=shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def contest_logs():
    """A small contest whose stations worked each other, one call logged wrong."""
    calls = ["UA3VLM", "RK0QFS", "RN1WB", "UA9XYZ"]
    logs = {}
    for n, call in enumerate(calls):
        lines = ["START-OF-LOG: 2.0", "CALLSIGN: " + call, "CATEGORY: SINGLE-OP",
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
        driver = browser()
        try:
            driver.get(base + "/")
            t.check(len(driver.find_elements(By.CSS_SELECTOR, "#logs tbody tr")) == 3,
                    "the upload page lists the three logs received")
            if args.screenshots:
                driver.save_screenshot(os.path.join(args.screenshots, "robot-upload.png"))
            driver.find_element(By.ID, "log-file").send_keys(path)
            driver.find_element(By.ID, "send").click()
            WebDriverWait(driver, 30).until(lambda d: d.current_url.endswith("/logs"))
            t.equal(driver.find_element(By.ID, "heading").text, "UA3VLM", "acknowledgement of")
            t.equal(driver.find_element(By.ID, "qso-lines").text, "3", "QSO lines read")
            t.check("73 from UA3VLM" in driver.page_source, "the SOAPBOX as read")
            if args.screenshots:
                driver.save_screenshot(os.path.join(args.screenshots,
                                                    "robot-acknowledgement.png"))

            t.equal(robot.admin_check()[0], 200, "the committee's check")
            driver.get(base + "/results")
            link = driver.find_element(By.LINK_TEXT, "UA9XYZ")
            if args.screenshots:
                driver.save_screenshot(os.path.join(args.screenshots, "robot-results.png"))
            link.click()
            WebDriverWait(driver, 30).until(lambda d: "/ubn/" in d.current_url)
            t.check(driver.current_url.endswith("/ubn/UA9XYZ"), "followed to the UBN page")
            t.check("RN1WG" in driver.page_source, "the UBN page names the miscopied call")
        finally:
            driver.quit()
    t.exit()


if __name__ == "__main__":
    main()
