#!/usr/bin/env python3
"""%%PROJECT_NAME%%"""


def main() -> None:
    print("Witaj, świecie!")


if __name__ == "__main__":
    main()
