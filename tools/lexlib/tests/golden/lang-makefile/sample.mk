# Sample makefile
CC ?= gcc
CFLAGS := -O2 -Wall
OBJS = main.o \
	util.o
export PATH

ifeq ($(DEBUG),1)
CFLAGS += -g
else
CFLAGS += -DNDEBUG
endif

define greet
@echo "hello $(1)"
endef

.PHONY: all clean
all: app

app: $(OBJS)
	$(CC) $(CFLAGS) -o $@ $^

%.o: %.c
	@echo "compiling $<"; $(CC) -c $< -o $@
	if [ -n "$$HOME" ]; then echo yes; fi

clean:
	rm -f app *.o  # remove outputs

-include $(OBJS:.o=.d)
