# Copies what the installer ships from the build's bin folder into a clean folder, the
# programs without their debugging information.
#   cmake -DBIN=<bin folder> -DSTAGE=<folder> -DSTRIP=<strip program> -P Stage.cmake
foreach(program Cofrix.exe fileacl.exe)
  if(NOT EXISTS ${BIN}/${program})
    message(FATAL_ERROR "${program} is missing from ${BIN}: build the program and fileacl first")
  endif()
endforeach()

file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
foreach(program Cofrix.exe fileacl.exe)
  execute_process(COMMAND ${STRIP} --strip-debug -o ${STAGE}/${program} ${BIN}/${program}
                  RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "could not strip ${BIN}/${program}")
  endif()
endforeach()
# The build adds these when it has them; the installer takes whichever are there.
foreach(file icon1.ico icon2.ico icon3.ico icon4.ico p_click.wav Cofrix.chm)
  if(EXISTS ${BIN}/${file})
    file(COPY ${BIN}/${file} DESTINATION ${STAGE})
  endif()
endforeach()
