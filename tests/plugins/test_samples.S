/* The test instrument's embedded recording: 4096 bytes, every 16-bit sample 0x0707. */
        .section __amostras,"a"
        .balign 16
        .fill 4096, 1, 7
        .section .note.GNU-stack,"",@progbits
