src/CMakeFiles/plinthora_engine.dir/shell/idle_work.cpp.o: \
 /work/main/src/shell/idle_work.cpp /usr/include/stdc-predef.h \
 /work/main/src/shell/idle_work.h
